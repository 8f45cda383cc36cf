// Where the store's failure shows: once, in the view whose action failed. Each
// operation's failure has its place in one table; any other failure written to
// the store (a read, a refusal before anything ran) shows on the header's line,
// unless the write names its place. Views show the failure only at their place.
import type { ChangingOperation } from "./repoChanges";
import type { RepoStoreState } from "./repoTypes";

export type FailurePlace =
  /** The sidebar's header line, beside the toolbar and the sidebar's own actions. */
  | "header"
  /** The Local Changes panel's strip, over its lists, commit box and operation banner. */
  | "localChanges"
  /** The history's strip, over the commit list whose menu started the action. */
  | "history"
  /** Only the dialog that ran the action, to which the failure is handed: the store shows nothing. */
  | "caller";

const LOCAL: FailurePlace = "localChanges";

export const OPERATION_PLACE: Record<ChangingOperation, FailurePlace> = {
  stageFile: LOCAL,
  takeConflictSide: LOCAL,
  unstageFile: LOCAL,
  stageAllFiles: LOCAL,
  unstageAllFiles: LOCAL,
  discardFileChanges: LOCAL,
  discardAllUnstaged: LOCAL,
  deleteUntrackedFiles: LOCAL,
  addToGitignore: LOCAL,
  stashSingleFile: LOCAL,
  createCommit: LOCAL,
  amendCommit: LOCAL,
  // The operation banner's buttons sit over the Local Changes lists.
  continueRebase: LOCAL,
  continueAm: LOCAL,
  abortAm: LOCAL,
  continueCherryPick: LOCAL,
  abortMerge: LOCAL,
  abortRebase: LOCAL,
  abortCherryPick: LOCAL,
  abortRevert: LOCAL,
  // The commit list's menu.
  cherryPick: "history",
  revertCommit: "history",
  resetToCommit: "history",
  checkoutCommit: "history",
  // The toolbar, the sidebar and the notices under the toolbar.
  stash: "header",
  popStash: "header",
  applyStash: "header",
  dropStash: "header",
  restoreStash: "header",
  checkoutBranch: "header",
  createBranch: "header",
  restoreBranch: "header",
  deleteBranch: "header",
  renameBranch: "header",
  mergeBranch: "header",
  rebaseBranch: "header",
  undoReset: "header",
  restoreTag: "header",
  createTag: "header",
  deleteTag: "header",
  initSubmodule: "header",
  updateSubmodule: "header",
  fetch: "header",
  pull: "header",
  push: "header",
  publishBranch: "caller",
  pushTag: "header",
  deleteRemoteBranch: "caller",
  restoreRemoteBranch: "header",
  pullLfsFiles: "caller",
};

type ErrorFields = Pick<RepoStoreState, "error" | "errorPlace">;

/** The failure the view at `place` shows, or null. */
export const failureAt = (place: FailurePlace, s: ErrorFields): string | null => (s.errorPlace === place ? s.error : null);

/** A store write that sets a failure without naming its place puts it on the header's line. */
export function withFailurePlace<P extends Partial<ErrorFields>>(partial: P): P {
  if (typeof partial.error === "string" && partial.errorPlace === undefined) return { ...partial, errorPlace: "header" };
  return partial;
}
