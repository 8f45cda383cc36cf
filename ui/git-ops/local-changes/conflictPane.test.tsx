// The pane of a conflict git could not merge by lines: a package compares mine with
// theirs, a binary, LFS or submodule conflict offers its two sides, and whatever was
// selected before (its diff, the failure its read left on the strip) is gone.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, repoInfo, type GitBackend } from "../../git/testing/gitBackend";
import { LocalChangesPanel } from "./LocalChangesPanel";

const conflicted = (path: string, content: string) => ({ path, status: "modified", staged: false, conflicted: true, conflict: "UU", conflict_content: content });
const STATUS = {
  staged: [],
  unstaged: [{ path: "notes.txt", status: "modified", staged: false }, { path: "broken.txt", status: "modified", staged: false }],
  untracked: [],
  conflicted: [conflicted("Hero.bin", "binary"), conflicted("Hero.lfs", "lfs"), conflicted("vendor/engine", "submodule"), conflicted("Content/Hero.uasset", "binary")],
};
const NOTES_DIFF = {
  files: [{
    path: "notes.txt", status: "modified", additions: 1, deletions: 0, old_path: null, is_binary: false,
    hunks: [{ old_start: 1, old_lines: 1, new_start: 1, new_lines: 2, lines: [
      { line_type: "context", content: "kept", old_line_no: 1, new_line_no: 1 },
      { line_type: "add", content: "the previous file's line", old_line_no: null, new_line_no: 2 },
    ] }],
  }],
  stats: { files_changed: 1, insertions: 1, deletions: 0 },
};

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("get_working_dir_status", () => STATUS);
  backend.on("get_local_file_diff_head", (a) =>
    a.filePath === "notes.txt" ? { diff: NOTES_DIFF, rest: null } : Promise.reject("Failed to read the diff: Permission denied"),
  );
  backend.on("get_file_with_changes_head", () => Promise.reject("Cannot read file: Permission denied"));
  backend.on("take_conflict_side", () => null);
  backend.on("conflict_file_holds_edits", () => false);
  backend.on("uasset_diff", () => new Promise(() => {}));
  backend.on("get_local_changes_diff", () => "");
  useRepoStore.setState({ currentRepo: { ...repoInfo("/r"), currentBranch: "main", isDirty: true } as never });
  await act(() => useRepoStore.getState().fetchWorkingDirStatus());
});
afterEach(cleanup);

/** How the pane shows the text file's diff: its count of files and lines. */
const NOTES_SHOWN = "1 file+1-0";
const select = (path: string) => act(() => useRepoStore.getState().selectLocalFile(path));
const pane = () => screen.getByTestId("local-diff-pane");

describe("a conflict git could not merge by lines", () => {
  it("never shows what was selected before it, nor the failure that selection's read left", async () => {
    render(<LocalChangesPanel />);
    for (const before of ["notes.txt", "broken.txt"])
      for (const conflict of ["Hero.bin", "Hero.lfs", "vendor/engine"]) {
        await select(before);
        if (before === "broken.txt") expect(useRepoStore.getState().error).toContain("Permission denied");
        else expect(pane().textContent).toContain(NOTES_SHOWN);
        await select(conflict);
        expect(pane().textContent, `${before} then ${conflict}`).not.toContain(NOTES_SHOWN);
        expect(useRepoStore.getState(), `${before} then ${conflict}`).toMatchObject({ error: null, localFileDiff: null, fullFileContent: null });
        expect(screen.getByTestId("whole-conflict").textContent).toContain(conflict);
      }
    // Its own text is never read: git's merge of two pointers or mine alone would pass for a change.
    const read = backend.calls.filter((c) => ["get_local_file_diff_head", "get_file_with_changes_head"].includes(c.cmd)).map((c) => c.args.filePath);
    expect(read.filter((p) => p !== "notes.txt" && p !== "broken.txt")).toEqual([]);
  });

  it("says what git left and takes the side the user picks in the pane", async () => {
    render(<LocalChangesPanel />);
    const cases = [
      ["Hero.bin", "left mine in the working tree", "Take theirs", "theirs"],
      ["Hero.lfs", "a text merge of their two pointers", "Keep mine", "ours"],
      ["vendor/engine", "moved this submodule to different commits", "Take theirs", "theirs"],
    ] as const;
    for (const [file, text, label, side] of cases) {
      await select(file);
      const shown = screen.getByTestId("whole-conflict");
      expect(shown.textContent).toContain(text);
      await act(async () => fireEvent.click([...shown.querySelectorAll("button")].find((b) => b.textContent === label)!));
      expect(backend.calls.filter((c) => c.cmd === "take_conflict_side").at(-1)?.args).toEqual({ path: "/r", filePath: file, side });
    }
  });

  it("compares a package's two sides, mine against theirs, not the working tree against mine", async () => {
    render(<LocalChangesPanel />);
    await select("notes.txt");
    await select("Content/Hero.uasset");
    await vi.waitFor(() => expect(backend.calls.some((c) => c.cmd === "uasset_diff")).toBe(true));
    const asked = backend.calls.filter((c) => c.cmd === "uasset_diff").at(-1)?.args;
    expect(asked).toMatchObject({ repoPath: "/r", filePath: "Content/Hero.uasset", oldRev: ":2", newRev: ":3" });
    expect(pane().textContent).not.toContain(NOTES_SHOWN);
  });
});
