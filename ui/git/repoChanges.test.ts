// Every operation that changes the repository reads again what the table of
// changes says it changes, in the table's order, after it succeeds and after it fails.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { useRepoStore } from "./repoStore";
import { OPERATION_CHANGES, mayMoveHead, readsAfter, type ChangingOperation, type RepoChange, type Refresher } from "./repoChanges";
import { freshRepoStore, type GitBackend } from "./testing/gitBackend";
import { RUN } from "./operationRuns";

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
