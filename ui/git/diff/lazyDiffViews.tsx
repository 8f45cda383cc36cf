// The diff views with their syntax highlighter, in a chunk of their own: the
// window's first frame never shows a diff, so it does not wait for that code.
import { lazyView, suspended } from "../../lib/lazyView";
import type { DiffViewProps } from "./InlineDiffView";

const inline = lazyView<DiffViewProps>(() => import("./InlineDiffView").then((m) => m.InlineDiffView));
const split = lazyView<DiffViewProps>(() => import("./SplitDiffView").then((m) => m.SplitDiffView));

export const InlineDiffView = suspended(inline);
export const SplitDiffView = suspended(split);
