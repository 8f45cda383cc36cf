// Every operation that changes the repository reads again what the table of
// changes says it changes, in the table's order, after it succeeds and after it fails.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import * as git from "./gitApi";
import { useRepoStore } from "./repoStore";
import { OPERATION_CHANGES, mayMoveHead, readsAfter, type ChangingOperation, type RepoChange, type Refresher } from "./repoChanges";
import { freshRepoStore, type GitBackend } from "./testGitBackend";

const store = () => useRepoStore.getState();
const settle = () => new Promise((r) => setTimeout(r, 0));
let backend: GitBackend;

/** The back-end reads each refresher makes. */
const READ_COMMANDS: Record<Refresher, string[]> = {
  fetchBranches: ["get_branches"],
  fetchCommits: ["get_commits_for_graph", "get_branch_heads"],
  fetchWorkingDirStatus: ["get_working_dir_status"],
  fetchRepoState: ["get_repo_state"],
  fetchAheadBehind: ["get_ahead_behind"],
  fetchRemotes: ["list_remotes"],
  fetchBranchTracking: ["get_branch_tracking"],
  fetchTags: ["list_tags"],
  fetchStashes: ["list_stashes"],
  fetchSubmodules: ["get_submodules"],
};
const READS = new Set([...Object.values(READ_COMMANDS).flat(), "get_repo_info"]);

/** How the user runs each operation. */
const RUN: Record<ChangingOperation, () => Promise<unknown>> = {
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

/** The reads the table says follow `changes`. */
function expectedReads(changes: readonly RepoChange[]): string[] {
  return [...readsAfter(changes).flatMap((r) => READ_COMMANDS[r]), ...(mayMoveHead(changes) ? ["get_repo_info"] : [])];
}

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  await store().openRepoByPath("/projects/a");
  await settle();
});

describe("the table of changes", () => {
  it("has a way to run every operation it names, and names every one run here", () => {
    expect(Object.keys(RUN).sort()).toEqual(Object.keys(OPERATION_CHANGES).sort());
  });

  it.each(Object.keys(OPERATION_CHANGES) as ChangingOperation[])("%s reads again what it changes, after success and after failure", async (name) => {
    const changes: { done: readonly RepoChange[]; failed?: readonly RepoChange[] } = OPERATION_CHANGES[name];
    let mark = backend.calls.length;
    await RUN[name]();
    await settle();
    const command = backend.calls[mark].cmd;
    const readsAfterRun = () => backend.commandsCalled(mark + 1).filter((c) => READS.has(c));
    expect(readsAfterRun().slice(0, expectedReads(changes.done).length)).toEqual(expectedReads(changes.done));

    backend.on(command, () => {
      throw "refused";
    });
    mark = backend.calls.length;
    await RUN[name]().catch(() => {});
    await settle();
    expect(backend.calls[mark].cmd).toBe(command);
    expect(readsAfterRun().slice(0, expectedReads(changes.failed ?? []).length)).toEqual(expectedReads(changes.failed ?? []));
    if (!changes.failed) expect(readsAfterRun()).toEqual([]);
  });
});
