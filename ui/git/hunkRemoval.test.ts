import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { formatHunkHeader } from "./diff/hunkHeader";
import { patchHunkHeaders, statusAfterHunk, withoutHunk } from "./hunkRemoval";
import { useRepoStore } from "./repoStore";
import { freshRepoStore, type GitBackend } from "./testGitBackend";
import type { DiffHunk, DiffResult } from "./types";

/** A hunk that replaces `removed` lines with `added` ones at the given starts, with one context line before. */
function hunk(oldStart: number, newStart: number, removed: number, added: number): DiffHunk {
  const lines = [
    { line_type: "context" as const, content: "same", old_line_no: oldStart, new_line_no: newStart },
    ...Array.from({ length: removed }, (_, i) => ({ line_type: "remove" as const, content: `old ${i}`, old_line_no: oldStart + 1 + i, new_line_no: null })),
    ...Array.from({ length: added }, (_, i) => ({ line_type: "add" as const, content: `new ${i}`, old_line_no: null, new_line_no: newStart + 1 + i })),
  ];
  return { old_start: oldStart, old_lines: 1 + removed, new_start: newStart, new_lines: 1 + added, lines };
}

/** Three hunks: one line for two at 10, one for one at 40, one for three at 80 (new side moved by +1, then +3). */
const diffOf = (hunks: DiffHunk[]): DiffResult => {
  const additions = hunks.reduce((n, h) => n + h.lines.filter((l) => l.line_type === "add").length, 0);
  const deletions = hunks.reduce((n, h) => n + h.lines.filter((l) => l.line_type === "remove").length, 0);
  return {
    files: [{ path: "f.txt", status: "modified", additions, deletions, hunks, old_path: null, is_binary: false }],
    stats: { files_changed: 1, insertions: additions, deletions },
  };
};
const three = () => diffOf([hunk(10, 10, 1, 2), hunk(40, 41, 1, 1), hunk(80, 81, 1, 3)]);
const starts = (d: DiffResult | null) => d!.files[0].hunks.map((h) => [h.old_start, h.new_start, h.lines[0].old_line_no, h.lines[0].new_line_no]);

describe("the diff left after a hunk action", () => {
  it.each([
    ["staging the first hunk moves the index side of the rest", 0, "old", [[41, 41, 41, 41], [81, 81, 81, 81]]],
    ["unstaging the first hunk moves the index side of the rest back", 0, "new", [[40, 40, 40, 40], [80, 80, 80, 80]]],
    ["staging the middle hunk, which adds as many lines as it removes, moves nothing", 1, "old", [[10, 10, 10, 10], [80, 81, 80, 81]]],
    ["discarding the last hunk leaves the others as they were", 2, "new", [[10, 10, 10, 10], [40, 41, 40, 41]]],
  ] as const)("%s", (_, index, side, expected) => {
    const before = three();
    const after = withoutHunk(before, index, formatHunkHeader(before.files[0].hunks[index]), side);
    expect(starts(after)).toEqual(expected);
    const gone = before.files[0].hunks[index].lines.filter((l) => l.line_type !== "context").length;
    expect(after!.files[0].additions + after!.files[0].deletions).toBe(before.files[0].additions + before.files[0].deletions - gone);
    expect(after!.stats.insertions).toBe(after!.files[0].additions);
  });

  it("gives up when the hunk is not the one the user saw or no hunk would be left", () => {
    expect(withoutHunk(three(), 1, "@@ -39,2 +40,2 @@", "old")).toBeNull();
    expect(withoutHunk(three(), 3, "@@ -1 +1 @@", "old")).toBeNull();
    const one = diffOf([hunk(5, 5, 1, 1)]);
    expect(withoutHunk(one, 0, formatHunkHeader(one.files[0].hunks[0]), "old")).toBeNull();
  });

  it("reads hunk headers as git prints them", () => {
    const patch = "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1 +1,2 @@ fn main\n-a\n+b\n+c\n@@ -9,0 +10 @@\n+d\n";
    expect(patchHunkHeaders(patch)).toEqual(["@@ -1 +1,2 @@", "@@ -9,0 +10 @@"]);
  });
});

describe("the status left after a hunk action", () => {
  const entry = (path: string, status: string, staged: boolean) => ({ path, status, staged });
  const status = {
    staged: [entry("a.txt", "modified", true), entry("n.txt", "added", true)],
    unstaged: [entry("b.txt", "modified", false), entry("d.txt", "modified", false), entry("n.txt", "modified", false)],
    untracked: [],
  };
  it.each([
    ["staging puts a file changed only in the working tree into the staged list, in path order", "d.txt", "stage", ["a.txt", "d.txt", "n.txt"], ["b.txt", "d.txt", "n.txt"]],
    ["staging a file that is staged already changes nothing", "n.txt", "stage", ["a.txt", "n.txt"], ["b.txt", "d.txt", "n.txt"]],
    ["unstaging puts a file changed only in the index into the unstaged list", "a.txt", "unstage", ["a.txt", "n.txt"], ["a.txt", "b.txt", "d.txt", "n.txt"]],
    ["discarding changes no list", "b.txt", "discard", ["a.txt", "n.txt"], ["b.txt", "d.txt", "n.txt"]],
  ] as const)("%s", (_, path, command, staged, unstaged) => {
    const after = statusAfterHunk(status, path, command)!;
    expect(after.staged.map((f) => f.path)).toEqual(staged);
    expect(after.unstaged.map((f) => f.path)).toEqual(unstaged);
    expect(after.staged.find((f) => f.path === "n.txt")!.status).toBe("added");
  });

  it("leaves it to git when the file is not in the list it was acted on from", () => {
    expect(statusAfterHunk(status, "a.txt", "stage")).toBeNull();
    expect(statusAfterHunk(status, "b.txt", "unstage")).toBeNull();
  });
});

describe("a hunk action in the working-tree panel", () => {
  let backend: GitBackend;
  const store = () => useRepoStore.getState();
  const headersOf = (d: DiffResult) => d.files[0].hunks.map(formatHunkHeader).join("\n");
  beforeEach(async () => {
    backend = await freshRepoStore(invokeMock);
    backend.on("get_working_dir_status", () => ({ staged: [], unstaged: [{ path: "f.txt", status: "modified", staged: false }], untracked: [] }));
    backend.on("get_local_changes_diff", () => "");
    backend.on("get_local_file_diff_head", () => ({ diff: three(), rest: null }));
    await store().openRepoByPath("/projects/a");
    await new Promise((r) => setTimeout(r, 0));
  });

  it("shows a file's diff without reading its whole content", async () => {
    const mark = backend.calls.length;
    await store().selectLocalFile("f.txt", "unstaged");
    expect(backend.commandsCalled(mark)).toEqual(["get_local_file_diff_head"]);
    expect(store().fullFileContent).toBeNull();
    expect(store().localFileDiff!.files[0].hunks).toHaveLength(3);
  });

  it("drops the staged hunk and lists the file as staged at once, then checks the status and git's hunk headers", async () => {
    await store().selectLocalFile("f.txt", "unstaged");
    const expected = withoutHunk(three(), 0, formatHunkHeader(three().files[0].hunks[0]), "old")!;
    backend.on("get_file_patch", () => `diff --git a/f.txt b/f.txt\n${headersOf(expected)}\n`);
    const mark = backend.calls.length;
    await store().stageHunk("f.txt", 0, formatHunkHeader(three().files[0].hunks[0]));
    expect(backend.commandsCalled(mark)).toEqual(["stage_hunk"]);
    expect(starts(store().localFileDiff)).toEqual(starts(expected));
    expect(store().workingDirStatus!.staged).toEqual([{ path: "f.txt", status: "modified", staged: true }]);
    const shown = store().localFileDiff;
    await vi.waitFor(() => expect(backend.commandsCalled(mark)).toContain("get_file_patch"));
    await new Promise((r) => setTimeout(r, 0));
    expect(store().localFileDiff).toBe(shown);
    // Staging leaves the diff against HEAD as it was: no new secret scan.
    expect(backend.commandsCalled(mark)).toEqual(["stage_hunk", "get_working_dir_status", "get_file_patch"]);
  });

  it("scans for secrets again after a discarded hunk", async () => {
    await store().selectLocalFile("f.txt", "unstaged");
    const mark = backend.calls.length;
    await store().discardHunk("f.txt", 2, formatHunkHeader(three().files[0].hunks[2]));
    await vi.waitFor(() => expect(backend.commandsCalled(mark)).toContain("get_local_changes_diff"));
  });

  it("reads the file's diff again when git's hunks differ from the ones worked out", async () => {
    await store().selectLocalFile("f.txt", "unstaged");
    backend.on("get_file_patch", () => "@@ -1 +1 @@\n-x\n+y\n");
    await store().stageHunk("f.txt", 0, formatHunkHeader(three().files[0].hunks[0]));
    await vi.waitFor(() => expect(backend.calls.filter((c) => c.cmd === "get_local_file_diff_head")).toHaveLength(2));
  });
});
