import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { gitPathOrder, withFileEntries } from "./fileStatusEntries";
import { useRepoStore } from "./repoStore";
import { freshRepoStore, type GitBackend } from "./testing/gitBackend";
import type { DiffResult, FileStatus, HunkOutcome, WorkingDirStatus } from "./types";

const utf8Order = (a: string, b: string) => Buffer.compare(Buffer.from(a, "utf8"), Buffer.from(b, "utf8"));

describe("a file's entries laid into the status", () => {
  // Names from a small alphabet that holds what orders differently in UTF-16 and in UTF-8.
  const letters = ["a", "B", "z", "/", ".", "é", "\uE000", "\uFFFD", "😀", "\u{10000}", "日"];
  const random = (seed: number) => () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);

  it("orders paths as git does, by their UTF-8 bytes", () => {
    const next = random(7);
    for (let i = 0; i < 2000; i++) {
      const name = () => Array.from({ length: 1 + Math.floor(next() * 4) }, () => letters[Math.floor(next() * letters.length)]).join("");
      const [a, b] = [name(), name()];
      expect(Math.sign(gitPathOrder(a, b)), `${a} against ${b}`).toBe(Math.sign(utf8Order(a, b)));
    }
  });

  it("equals the status git lists with the file's new entries, for random lists and files", () => {
    const next = random(11);
    const name = () => Array.from({ length: 1 + Math.floor(next() * 3) }, () => letters[Math.floor(next() * letters.length)]).join("");
    const entry = (path: string, staged: boolean, status = "modified"): FileStatus => ({ path, status, staged, conflicted: false });
    for (let round = 0; round < 300; round++) {
      const paths = [...new Set(Array.from({ length: Math.floor(next() * 12) }, name))].sort(utf8Order);
      const file = next() < 0.5 && paths.length > 0 ? paths[Math.floor(next() * paths.length)] : name();
      const inList = () => paths.filter(() => next() < 0.6);
      const [staged, unstaged] = [inList(), inList()];
      const status: WorkingDirStatus = { staged: staged.map((p) => entry(p, true)), unstaged: unstaged.map((p) => entry(p, false)), untracked: [] };
      const own: WorkingDirStatus = {
        staged: next() < 0.5 ? [entry(file, true, next() < 0.5 ? "added" : "modified")] : [],
        unstaged: next() < 0.5 ? [entry(file, false)] : [],
        untracked: [],
      };
      // The oracle: every other file as it was, the file as its own status says, in git's order.
      const expected = (list: FileStatus[], mine: FileStatus[]) => [...list.filter((f) => f.path !== file), ...mine].sort((a, b) => utf8Order(a.path, b.path));
      const after = withFileEntries(status, file, own)!;
      expect(after.staged, `round ${round}`).toEqual(expected(status.staged, own.staged));
      expect(after.unstaged, `round ${round}`).toEqual(expected(status.unstaged, own.unstaged));
      expect(after.untracked).toBe(status.untracked);
    }
  });

  it("leaves the untracked list to a whole read", () => {
    const status: WorkingDirStatus = { staged: [], unstaged: [], untracked: ["n.txt"] };
    expect(withFileEntries(status, "n.txt", { staged: [], unstaged: [], untracked: [] })).toBeNull();
    expect(withFileEntries({ ...status, untracked: [] }, "n.txt", status)).toBeNull();
    expect(withFileEntries(null, "n.txt", status)).toBeNull();
  });
});

describe("a hunk action in the working-tree panel", () => {
  let backend: GitBackend;
  const store = () => useRepoStore.getState();
  const diffWith = (hunks: number, staged: boolean): DiffResult => ({
    files: [{
      path: "f.txt", status: "modified", additions: hunks, deletions: 0, old_path: null, is_binary: false,
      hunks: Array.from({ length: hunks }, (_, i) => ({
        old_start: 10 * i + 1, old_lines: 0, new_start: 10 * i + 1, new_lines: 1,
        lines: [{ line_type: "add" as const, content: `line ${i}`, old_line_no: null, new_line_no: 10 * i + 1 }],
      })),
    }],
    stats: { files_changed: 1, insertions: hunks, deletions: 0 },
    staged,
  } as DiffResult);
  const outcome = (staged: string[], unstaged: string[], hunks: number, inStaged: boolean): HunkOutcome => ({
    status: {
      staged: staged.map((path) => ({ path, status: "modified", staged: true, conflicted: false })),
      unstaged: unstaged.map((path) => ({ path, status: "modified", staged: false, conflicted: false })),
      untracked: [],
      conflicted: [],
    },
    staged: inStaged,
    diff: { diff: hunks > 0 ? diffWith(hunks, inStaged) : { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 } }, rest: null },
  });
  const settle = () => new Promise((r) => setTimeout(r, 0));

  beforeEach(async () => {
    backend = await freshRepoStore(invokeMock);
    backend.on("get_working_dir_status", () => ({
      staged: [{ path: "a.txt", status: "added", staged: true }],
      unstaged: [{ path: "f.txt", status: "modified", staged: false }, { path: "z.txt", status: "modified", staged: false }],
      untracked: [],
    }));
    backend.on("get_local_changes_diff", () => "");
    backend.on("get_local_file_diff_head", (a) => ({ diff: diffWith(3, a.staged as boolean), rest: null }));
    await store().openRepoByPath("/projects/a");
    await settle();
    await store().selectLocalFile("f.txt", "unstaged");
  });

  it.each([
    ["staging one of three hunks shows git's two left and lists the file as staged too", "stage_hunk", "stageHunk", outcome(["f.txt"], ["f.txt"], 2, false), "unstaged", ["a.txt", "f.txt"], ["f.txt", "z.txt"], 2],
    ["staging the last hunk follows the file to the staged list with git's staged diff", "stage_hunk", "stageHunk", outcome(["f.txt"], [], 3, true), "staged", ["a.txt", "f.txt"], ["z.txt"], 3],
    ["discarding the only change leaves the pane", "discard_hunk", "discardHunk", outcome([], [], 0, false), null, ["a.txt"], ["z.txt"], null],
  ] as const)("%s, from the reply alone", async (_, cmd, action, reply, list, staged, unstaged, hunks) => {
    backend.on(cmd, () => reply);
    const mark = backend.calls.length;
    await store()[action]("f.txt", 0, "@@ -1,0 +1 @@");
    await settle();
    const called = backend.commandsCalled(mark);
    // A discard changes what the secret scan reads; no command reads the status or the diff again.
    expect(called.filter((c) => c !== "get_local_changes_diff")).toEqual([cmd]);
    expect(called.includes("get_local_changes_diff")).toBe(cmd === "discard_hunk");
    expect(store().selectedLocalList).toBe(list);
    expect(store().workingDirStatus!.staged.map((f) => f.path)).toEqual(staged);
    expect(store().workingDirStatus!.unstaged.map((f) => f.path)).toEqual(unstaged);
    if (hunks === null) expect(store().localFileDiff).toBeNull();
    else expect(store().localFileDiff).toEqual(reply.diff.diff);
  });

  it("reads in the rest of a long diff the reply began", async () => {
    const whole = diffWith(1, false);
    const lines = Array.from({ length: 12000 }, (_, i) => ({ line_type: "add" as const, content: `l${i}`, old_line_no: null, new_line_no: i + 1 }));
    const head = { ...whole, files: [{ ...whole.files[0], hunks: [{ ...whole.files[0].hunks[0], new_lines: 12000, lines: lines.slice(0, 5000) }] }] };
    backend.on("stage_hunk", () => ({ ...outcome(["f.txt"], ["f.txt"], 1, false), diff: { diff: head, rest: { token: "t", lines: 7000 } } }));
    backend.on("get_file_diff_lines", (a) => ({ hunks: [{ hunk: 0, lines: lines.slice(a.skip as number, (a.skip as number) + (a.limit as number)) }] }));
    await store().stageHunk("f.txt", 1, "@@ -11,0 +11 @@");
    await vi.waitFor(() => expect(store().localFileDiff!.files[0].hunks[0].lines).toHaveLength(12000));
    expect(backend.commandsCalled().filter((c) => c === "get_local_file_diff_head")).toHaveLength(1);
  });

  it("reads the whole status when the file is untracked after it", async () => {
    backend.on("unstage_hunk", () => ({ ...outcome([], [], 0, true), status: { staged: [], unstaged: [], untracked: ["f.txt"] } }));
    const mark = backend.calls.length;
    await store().unstageHunk("f.txt", 0, "@@ -0,0 +1 @@");
    expect(backend.commandsCalled(mark).slice(0, 2)).toEqual(["unstage_hunk", "get_working_dir_status"]);
  });

  it("shows the file's edit made by another program when the window comes back, so a discard sends the lines now there", async () => {
    const { refreshOnFocus } = await import("./focusRefresh");
    const shown = store().localFileDiff;
    let mark = backend.calls.length;
    await refreshOnFocus();
    expect(store().localFileDiff).toBe(shown);
    expect(backend.commandsCalled(mark).filter((c) => c === "get_local_file_diff_head")).toHaveLength(1);

    // The same hunk headers, another line inside the first hunk.
    const edited = diffWith(3, false);
    edited.files[0].hunks[0].lines[0] = { ...edited.files[0].hunks[0].lines[0], content: "written by another program" };
    backend.on("get_local_file_diff_head", () => ({ diff: edited, rest: null }));
    await refreshOnFocus();
    expect(store().localFileDiff!.files[0].hunks[0].lines[0].content).toBe("written by another program");
    backend.on("discard_hunk", () => outcome([], ["f.txt"], 2, false));
    mark = backend.calls.length;
    await store().discardHunk("f.txt", 0, "@@ -1,0 +1 @@");
    const sent = backend.calls.slice(mark).find((c) => c.cmd === "discard_hunk")!;
    expect(sent.args.expectedLines).toEqual(["+written by another program"]);
  });
});
