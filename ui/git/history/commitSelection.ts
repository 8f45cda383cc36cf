import type { CommitRows } from "../commitHistory";
import type { HistoryCommit } from "../repoTypes";

export type ClickSelection =
  | { kind: "range"; commits: HistoryCommit[] }
  | { kind: "toggle"; commit: HistoryCommit }
  | { kind: "single"; commit: HistoryCommit }
  | { kind: "none" };

/**
 * What a click on a row does: Shift with an anchor selects the shown commits
 * between the anchor and the row (nothing when either is not shown); Ctrl or
 * Command toggles the row; a plain click selects the row alone.
 */
export function clickSelection(
  shown: CommitRows,
  clicked: HistoryCommit,
  anchor: HistoryCommit | null,
  keys: { shift: boolean; toggle: boolean },
): ClickSelection {
  if (keys.shift && anchor) {
    const a = shown.indexOf(anchor.hash);
    const b = shown.indexOf(clicked.hash);
    if (a < 0 || b < 0) return { kind: "none" };
    const commits: HistoryCommit[] = [];
    for (let i = Math.min(a, b); i <= Math.max(a, b); i++) commits.push(shown.at(i));
    return { kind: "range", commits };
  }
  if (keys.toggle) return { kind: "toggle", commit: clicked };
  return { kind: "single", commit: clicked };
}
