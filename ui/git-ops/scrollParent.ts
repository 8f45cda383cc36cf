// The scrolling element that holds the working-tree lists, so a long list can
// draw only the rows inside its view while all lists scroll as one.
import { createContext } from "react";

export const ScrollParentContext = createContext<HTMLElement | null>(null);
