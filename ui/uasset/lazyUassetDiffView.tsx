// The asset diff view with its graph drawing, in a chunk of its own: the
// window's first frame never shows one, so it does not wait for that code.
import { lazyView, suspended } from "../lib/lazyView";
import type { UassetDiffViewProps } from "./UassetDiffView";

export const UassetDiffView = suspended(
  lazyView<UassetDiffViewProps>(() => import("./UassetDiffView").then((m) => m.UassetDiffView)),
);
