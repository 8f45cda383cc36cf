// Replies of one read come back in any order: a read begun before a file changed can land
// after one begun after it. Whatever the order, the store keeps the newest read's reply.
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { useRepoStore } from "./repoStore";
import { REFRESH_ORDER, type Refresher } from "./repoChanges";
import type { RepoStoreState } from "./repoTypes";
import { freshRepoStore, graphCommits, type GitBackend } from "./testing/gitBackend";

const store = () => useRepoStore.getState();
let backend: GitBackend;

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  await store().openRepoByPath("/projects/a");
  await new Promise((r) => setTimeout(r, 0));
});

interface ReadCase {
  command: string;
  older: unknown;
  newer: unknown;
  shown: (s: RepoStoreState) => unknown;
}

const state = (merge: boolean) => ({
  merge_in_progress: merge,
  rebase_in_progress: false,
  cherry_pick_in_progress: false,
  revert_in_progress: false,
  is_detached_head: false,
});

// Every read the store refreshes, each with two replies that show differently.
const READS: Record<Refresher | "fetchLfsStatus", ReadCase> = {
  fetchBranches: {
    command: "get_branches",
    older: [{ name: "main", is_remote: false, is_current: true }],
    newer: [{ name: "main", is_remote: false, is_current: true }, { name: "topic", is_remote: false, is_current: false }],
    shown: (s) => s.branches.map((b) => b.name),
  },
  fetchCommits: {
    command: "get_commits_for_graph",
    older: [graphCommits(2), []],
    newer: [graphCommits(5, 100), []],
    shown: (s) => s.commits.slice().map((c) => c.hash),
  },
  fetchWorkingDirStatus: {
    command: "get_working_dir_status",
    older: { staged: [], unstaged: [], untracked: [] },
    newer: { staged: [], unstaged: [], untracked: ["made meanwhile.txt"] },
    shown: (s) => s.workingDirStatus?.untracked,
  },
  fetchRepoState: { command: "get_repo_state", older: state(false), newer: state(true), shown: (s) => s.repoOperationState?.merge_in_progress },
  fetchAheadBehind: { command: "get_ahead_behind", older: { ahead: 0, behind: 0 }, newer: { ahead: 3, behind: 1 }, shown: (s) => s.aheadBehind },
  fetchRemotes: {
    command: "list_remotes",
    older: { remotes: ["origin"], tracked: "origin" },
    newer: { remotes: ["origin", "up"], tracked: "up" },
    shown: (s) => s.remotes,
  },
  fetchBranchTracking: {
    command: "get_branch_tracking",
    older: [],
    newer: [{ name: "main", upstream: "origin/main", ahead: 1, behind: 0, gone: false }],
    shown: (s) => Object.keys(s.branchTracking),
  },
  fetchTags: {
    command: "list_tags",
    older: [],
    newer: [{ name: "v2", hash: "a".repeat(40), date: "2024-01-01T00:00:00+00:00", message: "" }],
    shown: (s) => s.tags.map((t) => t.name),
  },
  fetchStashes: {
    command: "list_stashes",
    older: [],
    newer: [{ index: 0, message: "WIP", branch: "main", date: "2024-01-01T00:00:00+00:00", hash: "b".repeat(40) }],
    shown: (s) => s.stashes.map((t) => t.message),
  },
  fetchSubmodules: {
    command: "get_submodules",
    older: [],
    newer: [{ name: "lib", path: "lib", url: "../lib", status: "initialized", current_commit: "c".repeat(40), expected_commit: "c".repeat(40), is_dirty: false }],
    shown: (s) => s.submodules.map((m) => m.path),
  },
  fetchLfsStatus: {
    command: "lfs_status",
    older: { installed: true, version: "3", repo_uses_lfs: false },
    newer: { installed: true, version: "3", repo_uses_lfs: true },
    shown: (s) => s.lfsStatus?.repo_uses_lfs,
  },
};

describe("two reads of one kind answered out of order", () => {
  it("covers every read a refresh makes", () => {
    expect(Object.keys(READS).sort()).toEqual([...REFRESH_ORDER, "fetchLfsStatus"].sort());
  });

  for (const [read, c] of Object.entries(READS) as [Refresher | "fetchLfsStatus", ReadCase][]) {
    it(`keeps the newer reply of ${read}`, async () => {
      const first = backend.holdNext(c.command);
      const begunFirst = store()[read]();
      backend.on(c.command, () => c.newer);
      await store()[read]();
      const newest = c.shown(store());
      expect(newest).not.toEqual(undefined);
      first.resolve(c.older);
      await begunFirst;
      expect(c.shown(store())).toEqual(newest);
    });
  }
});
