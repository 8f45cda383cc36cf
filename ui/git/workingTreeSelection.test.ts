import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { useRepoStore } from "./repoStore";
import { freshRepoStore, type GitBackend } from "./testing/gitBackend";

const store = () => useRepoStore.getState();
let backend: GitBackend;
const diffCalls = () => backend.calls.filter((c) => c.cmd === "get_local_file_diff_head").map((c) => c.args.staged);

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("get_working_dir_status", () => ({
    staged: [{ path: "both.txt", status: "modified", staged: true }],
    unstaged: [
      { path: "both.txt", status: "modified", staged: false },
      { path: "only.txt", status: "modified", staged: false },
    ],
    untracked: ["new.txt"],
  }));
  backend.on("get_local_file_diff_head", (a) => ({ diff: { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 }, staged: a.staged }, rest: null }));
  backend.on("get_local_changes_diff", () => "");
  await store().openRepoByPath("/projects/a");
  await new Promise((r) => setTimeout(r, 0));
});

describe("a partially staged file", () => {
  it("shows the diff of the list it was picked from, and keeps that list across hunk actions", async () => {
    await store().selectLocalFile("both.txt", "unstaged");
    expect(store()).toMatchObject({ selectedLocalFile: "both.txt", selectedLocalList: "unstaged" });
    const both = { staged: [{ path: "both.txt", status: "modified", staged: true }], unstaged: [{ path: "both.txt", status: "modified", staged: false }], untracked: [] };
    const left = { files: [{ path: "both.txt", hunks: [] }], stats: { files_changed: 1, insertions: 0, deletions: 0 } };
    backend.on("stage_hunk", () => ({ status: both, staged: false, diff: { diff: left, rest: null } }));
    await store().stageHunk("both.txt", 1, "@@ -5,1 +5,1 @@");
    expect(backend.calls.find((c) => c.cmd === "stage_hunk")!.args).toMatchObject({ hunkIndex: 1, expectedHeader: "@@ -5,1 +5,1 @@" });
    expect(store()).toMatchObject({ selectedLocalList: "unstaged", localFileDiff: left });
    await store().selectLocalFile("both.txt", "staged");
    expect(diffCalls()).toEqual([false, true]);
    expect(store().selectedLocalList).toBe("staged");
  });

  it("falls back to the list that still holds the file, and to staged first without a choice", async () => {
    await store().selectLocalFile("only.txt", "staged");
    expect(store().selectedLocalList).toBe("unstaged");
    await store().selectLocalFile("both.txt");
    expect(store().selectedLocalList).toBe("staged");
    await store().selectLocalFile("new.txt");
    expect(store()).toMatchObject({ selectedLocalList: "untracked", localFileDiff: null });
  });

  it("drops a reply for the same file when the user switched lists meanwhile", async () => {
    const slow = backend.holdNext("get_local_file_diff_head");
    const first = store().selectLocalFile("both.txt", "staged");
    await new Promise((r) => setTimeout(r, 0));
    await store().selectLocalFile("both.txt", "unstaged");
    slow.resolve({ diff: { files: [{ path: "stale" }], stats: {} }, rest: null });
    await first;
    expect(store().localFileDiff).toMatchObject({ staged: false });
  });
});

describe("the right pane after a new status", () => {
  it("follows a conflict marked resolved to the staged list, and leaves a file no list holds", async () => {
    let conflicted = true;
    backend.on("get_working_dir_status", () => ({
      staged: conflicted ? [] : [{ path: "c.txt", status: "modified", staged: true }],
      unstaged: [{ path: "other.txt", status: "modified", staged: false }],
      untracked: [],
      conflicted: conflicted ? [{ path: "c.txt", status: "conflicted", staged: false }] : [],
    }));
    await store().fetchWorkingDirStatus();
    await store().selectLocalFile("c.txt", "conflicted");
    conflicted = false;
    await store().stageFile("c.txt");
    expect(store()).toMatchObject({ selectedLocalFile: "c.txt", selectedLocalList: "staged", localFileDiff: { staged: true } });

    // Committed outside the program: once the status is read again the pane lets it go.
    backend.on("get_working_dir_status", () => ({ staged: [], unstaged: [{ path: "other.txt", status: "modified", staged: false }], untracked: [] }));
    await store().fetchWorkingDirStatus();
    expect(store()).toMatchObject({ selectedLocalFile: null, selectedLocalList: null, localFileDiff: null });

    // A file still in its list keeps its selection without another read.
    await store().selectLocalFile("other.txt");
    const reads = diffCalls().length;
    await store().fetchWorkingDirStatus();
    expect(store().selectedLocalFile).toBe("other.txt");
    expect(diffCalls().length).toBe(reads);
  });
});

describe("commits", () => {
  it("report whether the commit was made", async () => {
    await expect(store().createCommit("ok")).resolves.toBe(true);
    backend.on("create_commit", () => {
      throw "pre-commit hook rejected the commit";
    });
    await expect(store().createCommit("bad")).resolves.toBe(false);
    expect(store().error).toBe("pre-commit hook rejected the commit");
  });
});

describe("stash entries", () => {
  it("are popped, applied and dropped by the hash the list showed", async () => {
    backend.on("list_stashes", () => [
      { index: 0, message: "wip", branch: "main", date: "d", hash: "a".repeat(40) },
      { index: 1, message: "old", branch: "main", date: "d", hash: "b".repeat(40) },
    ]);
    await store().fetchStashes();
    await store().applyStash(1);
    await store().popStash(0);
    await store().dropStash(1);
    const sent = backend.calls.filter((c) => c.cmd.endsWith("_stash")).map((c) => [c.cmd, c.args.index, c.args.expectedHash]);
    expect(sent).toEqual([
      ["apply_stash", 1, "b".repeat(40)],
      ["pop_stash", 0, "a".repeat(40)],
      ["drop_stash", 1, "b".repeat(40)],
    ]);
  });

  it("show the back-end's refusal when the list changed", async () => {
    const changed = "This stash entry changed since the list was loaded. Refresh and try again.";
    backend.on("list_stashes", () => [{ index: 0, message: "wip", branch: "main", date: "d", hash: "c".repeat(40) }]);
    await store().fetchStashes();
    backend.on("pop_stash", () => {
      throw changed;
    });
    await store().popStash(0);
    expect(store().error).toBe(changed);
  });
});

describe("a package whose companion alone changed", () => {
  // The status lists the package itself, which git sees unchanged: its text must not be read,
  // since the back-end refuses a package's bytes as binary and the refusal would stand as an error.
  it("is shown by its asset comparison without reading a diff or text of it", async () => {
    backend.on("get_working_dir_status", () => ({
      staged: [],
      unstaged: [{ path: "Content/BP_Hero.uasset", status: "modified", staged: false }, { path: "Content/BP_Hero.uexp", status: "modified", staged: false }],
      untracked: [],
    }));
    backend.on("get_file_with_changes_head", () => Promise.reject("Binary file: its content is not shown"));
    await store().fetchWorkingDirStatus();
    const before = backend.calls.length;
    await store().selectLocalFile("Content/BP_Hero.uasset");
    expect(store()).toMatchObject({ selectedLocalFile: "Content/BP_Hero.uasset", selectedLocalList: "unstaged", error: null, isLoadingLocalDiff: false });
    expect(backend.calls.slice(before).map((c) => c.cmd)).toEqual([]);
  });
});

