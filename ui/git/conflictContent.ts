// Which conflicts are settled by keeping one side whole.
import type { ConflictContent } from "./types";

/** Content git could not merge by lines (binary, a Git LFS file, a submodule's commits): one side is kept whole. */
export function settledWhole(content: ConflictContent | undefined): boolean {
  return content === "binary" || content === "lfs" || content === "submodule";
}
