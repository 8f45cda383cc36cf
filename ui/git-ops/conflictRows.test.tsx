// A conflicted row says its kind, and "Mark resolved" on a file that still holds
// conflict markers asks first, naming the file, and stages nothing unless the user goes on.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { useRepoStore } from "../git/repoStore";
import { freshRepoStore, repoInfo, type GitBackend } from "../git/testGitBackend";
import { LocalChangesPanel } from "./LocalChangesPanel";

const FILE = "src/Hero Blueprint.cpp";

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("stage_file", () => null);
  useRepoStore.setState({
    currentRepo: { ...repoInfo("/r"), currentBranch: "main", isDirty: true } as never,
    workingDirStatus: {
      staged: [],
      unstaged: [],
      untracked: [],
      conflicted: [{ path: FILE, status: "conflicted", staged: false, conflicted: true } as never],
    },
    repoOperationState: { merge_in_progress: true, rebase_in_progress: false, cherry_pick_in_progress: false, revert_in_progress: false, is_detached_head: false },
  });
});
afterEach(cleanup);

const staged = () => backend.calls.filter((c) => c.cmd === "stage_file").map((c) => c.args);
const markResolved = async () => {
  render(<LocalChangesPanel />);
  await act(async () => fireEvent.click(screen.getByTestId("mark-resolved")));
};

describe("a conflicted row", () => {
  it("says the kind of its conflict from git's pair of unmerged codes", () => {
    const kinds: [string, string][] = [
      ["UU", "both modified"], ["AA", "both added"], ["DD", "both deleted"], ["AU", "added by us"],
      ["UA", "added by them"], ["DU", "deleted by us"], ["UD", "deleted by them"],
    ];
    useRepoStore.setState({
      workingDirStatus: {
        staged: [], unstaged: [], untracked: [],
        conflicted: kinds.map(([pair]) => ({ path: `${pair}.txt`, status: "modified", staged: false, conflicted: true, conflict: pair })),
      },
    });
    render(<LocalChangesPanel />);
    const shown = [...document.querySelectorAll("[data-file]")].map(
      (row) => [row.getAttribute("data-file"), row.querySelector("[data-testid=conflict-kind]")?.textContent] as const,
    );
    expect(new Map(shown)).toEqual(new Map(kinds.map(([pair, text]) => [`${pair}.txt`, text])));
  });
});

describe("Mark resolved", () => {
  it("stages a file without markers at once", async () => {
    backend.on("file_holds_conflict_markers", () => false);
    await markResolved();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(staged()).toEqual([{ path: "/r", filePath: FILE }]);
  });

  it("asks, naming the file, while markers are left; Cancel stages nothing, going on stages it", async () => {
    backend.on("file_holds_conflict_markers", () => true);
    await markResolved();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Mark the file resolved?")).toBeTruthy();
    expect(dialog.textContent).toContain(`“${FILE}” still holds conflict markers`);
    expect(backend.calls.find((c) => c.cmd === "file_holds_conflict_markers")?.args).toEqual({ path: "/r", filePath: FILE });
    await act(async () => fireEvent.click(within(dialog).getByText("Cancel")));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(staged()).toEqual([]);

    await act(async () => fireEvent.click(screen.getByTestId("mark-resolved")));
    await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText("Mark resolved anyway")));
    expect(staged()).toEqual([{ path: "/r", filePath: FILE }]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stages nothing and says why when the file cannot be read", async () => {
    backend.on("file_holds_conflict_markers", () => {
      throw new Error("Cannot read file: Permission denied");
    });
    await markResolved();
    expect(staged()).toEqual([]);
    expect(useRepoStore.getState().error).toContain("Permission denied");
  });
});

describe("Keep mine and Take theirs", () => {
  it("settle the conflicted file with that side's version through git", async () => {
    backend.on("take_conflict_side", () => null);
    const conflicted = useRepoStore.getState().workingDirStatus;
    backend.on("get_working_dir_status", () => conflicted);  // still in conflict when read again
    render(<LocalChangesPanel />);
    for (const [label, side] of [["Keep mine", "ours"], ["Take theirs", "theirs"]]) {
      fireEvent.contextMenu(screen.getByTestId("mark-resolved").closest("[data-file]")!);
      await act(async () => fireEvent.click(screen.getByText(label)));
      expect(backend.calls.filter((c) => c.cmd === "take_conflict_side").at(-1)?.args).toEqual({ path: "/r", filePath: FILE, side });
    }
    expect(staged()).toEqual([]);
  });
});
