// Test helper: how the user runs each operation of the table of changes, on a
// repository the test back-end serves (a file "a.txt", a branch "topic", a tag "v1").
import * as git from "./gitApi";
import type { ChangingOperation } from "./repoChanges";
import { useRepoStore } from "./repoStore";

const store = () => useRepoStore.getState();

/** How the user runs each operation. */
export const RUN: Record<ChangingOperation, () => Promise<unknown>> = {
  stageFile: () => store().stageFile("a.txt"),
  takeConflictSide: () => store().takeConflictSide("a.txt", "theirs"),
  unstageFile: () => store().unstageFile("a.txt"),
  stageAllFiles: () => store().stageAllFiles(),
  unstageAllFiles: () => store().unstageAllFiles(),
  discardFileChanges: () => store().discardFileChanges("a.txt"),
  discardAllUnstaged: () => store().discardAllUnstaged(),
  deleteUntrackedFiles: () => store().deleteUntrackedFiles(["n.txt"]),
  addToGitignore: () => store().addToGitignore("*.log"),
  stashSingleFile: () => store().stashSingleFile("a.txt"),
  stash: () => store().stash("wip", false),
  popStash: () => store().popStash(0),
  applyStash: () => store().applyStash(0),
  dropStash: () => store().dropStash(0),
  restoreStash: () => {
    useRepoStore.setState({ removedRef: { kind: "stash", name: "wip", hash: "f".repeat(40) } });
    return store().undoRemovedRef();
  },
  createCommit: () => store().createCommit("message"),
  amendCommit: () => store().amendCommit("message"),
  checkoutBranch: () => store().checkoutBranch("topic", true),
  checkoutCommit: () => store().checkoutCommit("a".repeat(40), true),
  createBranch: () => store().createBranch("topic", undefined, true),
  restoreBranch: () => {
    useRepoStore.setState({ removedRef: { kind: "branch", name: "gone", hash: "e".repeat(40) } });
    return store().undoRemovedRef();
  },
  deleteBranch: () => store().deleteBranch("topic", false),
  renameBranch: () => store().renameBranch("topic", "other"),
  mergeBranch: () => store().mergeBranch("topic"),
  rebaseBranch: () => store().rebaseBranch("topic"),
  continueRebase: () => store().continueRebase(),
  continueAm: () => store().continueAm(),
  abortAm: () => store().abortAm(),
  cherryPick: () => store().cherryPick("a".repeat(40)),
  continueCherryPick: () => store().continueCherryPick(),
  revertCommit: () => store().revertCommit("a".repeat(40)),
  abortMerge: () => store().abortMerge(),
  abortRebase: () => store().abortRebase(),
  abortCherryPick: () => store().abortCherryPick(),
  abortRevert: () => store().abortRevert(),
  resetToCommit: () => store().resetToCommit("a".repeat(40), "mixed", true),
  restoreTag: () => {
    useRepoStore.setState({ removedRef: { kind: "tag", name: "v1", hash: "c".repeat(40) } });
    return store().undoRemovedRef();
  },
  undoReset: () => {
    useRepoStore.setState({ removedRef: { kind: "reset", name: "hard", hash: "d".repeat(40) } });
    return store().undoRemovedRef();
  },
  createTag: () => store().createTag("v1", "a".repeat(40)),
  deleteTag: () => store().deleteTag("v1", false),
  initSubmodule: () => store().initSubmodule("lib"),
  updateSubmodule: () => store().updateSubmodule("lib"),
  fetch: () => store().fetch(),
  pull: () => store().pull(),
  push: () => store().push(),
  publishBranch: () => store().runNetwork("push", (p, n) => git.apiGitPush(p, "origin", "topic", n), { operation: "publishBranch", rethrow: true }),
  pushTag: () => store().pushTag("v1"),
  deleteRemoteBranch: () => store().deleteRemoteBranch("origin", "topic"),
  restoreRemoteBranch: () => {
    useRepoStore.setState({ removedRef: { kind: "remoteBranch", name: "topic", remote: "origin", hash: "e".repeat(40) } });
    return store().undoRemovedRef();
  },
  pullLfsFiles: () => store().pullLfsFiles(),
};

