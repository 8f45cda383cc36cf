// What an operation can change in a repository, and what the store reads again
// for each: the one table every operation's refresh follows. An operation names
// what it changes ("it moves HEAD", "it writes the working tree"), never a
// list of reads of its own, so two operations that change the same thing
// always read the same things again, in the same order.
import type { RepoActions } from "./repoTypes";

export type RepoChange =
  /** HEAD moved or the current branch's commit changed (commit, checkout, merge, reset, pull). */
  | "head"
  /** A branch or remote branch was created, moved, renamed or deleted, HEAD staying where it was. */
  | "refs"
  /** A tag was created or deleted. */
  | "tags"
  /** The index or the working tree changed. */
  | "tree"
  /** A merge, rebase, cherry-pick or revert began, stopped or ended. */
  | "state"
  | "stashes"
  | "submodules"
  /** Files of Git LFS were fetched into the working tree. */
  | "lfsFiles";

export type Refresher = keyof Pick<
  RepoActions,
  | "fetchBranches"
  | "fetchCommits"
  | "fetchWorkingDirStatus"
  | "fetchRepoState"
  | "fetchAheadBehind"
  | "fetchRemotes"
  | "fetchBranchTracking"
  | "fetchTags"
  | "fetchStashes"
  | "fetchSubmodules"
>;

const READS: Record<RepoChange, readonly Refresher[]> = {
  // Another branch checked out may track another remote.
  head: ["fetchBranches", "fetchCommits", "fetchWorkingDirStatus", "fetchRepoState", "fetchAheadBehind", "fetchRemotes", "fetchBranchTracking"],
  // A branch's label sits on its commit in the history; its upstream gives the counts and the remote it tracks.
  refs: ["fetchBranches", "fetchCommits", "fetchAheadBehind", "fetchRemotes", "fetchBranchTracking"],
  tags: ["fetchTags", "fetchCommits"],
  tree: ["fetchWorkingDirStatus"],
  state: ["fetchRepoState"],
  stashes: ["fetchStashes"],
  submodules: ["fetchSubmodules"],
  lfsFiles: ["fetchWorkingDirStatus"],
};

/** Every refresher in the order they run: the history first, as opening a repository does after its branches. */
export const REFRESH_ORDER: readonly Refresher[] = [
  "fetchBranches",
  "fetchCommits",
  "fetchWorkingDirStatus",
  "fetchRepoState",
  "fetchAheadBehind",
  "fetchRemotes",
  "fetchBranchTracking",
  "fetchTags",
  "fetchStashes",
  "fetchSubmodules",
];

/** What to read again after `changes`, each once, in the refresh order. */
export function readsAfter(changes: readonly RepoChange[]): Refresher[] {
  const wanted = new Set(changes.flatMap((c) => READS[c]));
  return REFRESH_ORDER.filter((r) => wanted.has(r));
}


/** What an operation changes when it succeeds, and when it fails part way (a conflict, a refusal after a fetch). */
export interface OperationChanges {
  done: readonly RepoChange[];
  failed?: readonly RepoChange[];
}

/** Every operation of the store that changes the repository, with what it changes. */
export const OPERATION_CHANGES = {
  stageFile: { done: ["tree"] },
  takeConflictSide: { done: ["tree"] },
  unstageFile: { done: ["tree"] },
  stageAllFiles: { done: ["tree"] },
  unstageAllFiles: { done: ["tree"] },
  discardFileChanges: { done: ["tree"] },
  discardAllUnstaged: { done: ["tree"] },
  deleteUntrackedFiles: { done: ["tree"] },
  addToGitignore: { done: ["tree"] },
  stashSingleFile: { done: ["tree", "stashes"] },
  stash: { done: ["tree", "stashes"] },
  popStash: { done: ["tree", "stashes"], failed: ["tree", "stashes"] },
  applyStash: { done: ["tree"], failed: ["tree"] },
  dropStash: { done: ["stashes"] },
  restoreStash: { done: ["stashes"] },
  // Committing a merge or revert resolution ends that operation too.
  createCommit: { done: ["head"] },
  amendCommit: { done: ["head"] },
  checkoutBranch: { done: ["head"], failed: ["state"] },
  checkoutCommit: { done: ["head"], failed: ["state"] },
  // The new branch is checked out.
  createBranch: { done: ["head"] },
  restoreBranch: { done: ["refs"] },
  deleteBranch: { done: ["refs"] },
  renameBranch: { done: ["refs"] },
  // A merge stopped by conflicts has made no commit; a rebase, cherry-pick or revert that
  // stopped may have made some, and a stopped rebase leaves HEAD detached.
  mergeBranch: { done: ["head"], failed: ["tree", "state"] },
  rebaseBranch: { done: ["head"], failed: ["head"] },
  continueRebase: { done: ["head"], failed: ["head"] },
  cherryPick: { done: ["head"], failed: ["head"] },
  continueCherryPick: { done: ["head"], failed: ["head"] },
  revertCommit: { done: ["head"], failed: ["head"] },
  // Work an abort would throw away is kept as a stash entry first.
  abortMerge: { done: ["head", "stashes"] },
  abortRebase: { done: ["head", "stashes"] },
  continueAm: { done: ["head"], failed: ["head"] },
  abortAm: { done: ["head", "stashes"] },
  abortCherryPick: { done: ["head", "stashes"] },
  abortRevert: { done: ["head", "stashes"] },
  resetToCommit: { done: ["head"] },
  undoReset: { done: ["head"] },
  restoreTag: { done: ["tags"] },
  createTag: { done: ["tags"] },
  deleteTag: { done: ["tags"], failed: ["tags"] },
  initSubmodule: { done: ["submodules"] },
  updateSubmodule: { done: ["submodules"], failed: ["submodules"] },
  // A fetch or push that failed part way may have moved some remote branches.
  fetch: { done: ["refs", "tags"], failed: ["refs"] },
  // A pull that fetched and then stopped (conflicts, diverged branches, a refusal) has still moved the remote branches.
  pull: { done: ["head"], failed: ["head"] },
  push: { done: ["refs"], failed: ["refs"] },
  publishBranch: { done: ["refs"] },
  pushTag: { done: [] },
  deleteRemoteBranch: { done: ["refs"] },
  restoreRemoteBranch: { done: ["refs"] },
  pullLfsFiles: { done: ["lfsFiles"] },
} as const satisfies Record<string, OperationChanges>;

export type ChangingOperation = keyof typeof OPERATION_CHANGES;

/** Whether `changes` may move HEAD or detach it, so the current branch's name and changes dot are read again. */
export const mayMoveHead = (changes: readonly RepoChange[]) => changes.includes("head") || changes.includes("state");
