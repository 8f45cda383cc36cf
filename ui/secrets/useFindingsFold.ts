// Whether the user has unfolded the working-tree panel's secret findings. The
// choice is held by the view around the panel: opening the repository again
// reads its tree from nothing, and the panel is drawn anew when the findings
// come back, so a choice kept in the panel itself would fold on every such scan.
import { useEffect, useState } from "react";

/**
 * The fold of the findings of `repoPath`'s tree: folded at first, as the user
 * leaves it over every scan of the tree, and folded again in another repository
 * or once the tree is read clean, where findings that come later appear anew.
 */
export function useFindingsFold(repoPath: string | null, clean: boolean): [boolean, (open: boolean) => void] {
  const [open, setOpen] = useState(false);
  useEffect(() => setOpen(false), [repoPath]);
  useEffect(() => {
    if (clean) setOpen(false);
  }, [clean]);
  return [open, setOpen];
}
