// A conflicted row says its kind, a file git could not merge by lines offers its
// two sides on the row, and "Mark resolved" on a file whose staging would carry
// markers, mine alone or a merge of two LFS pointers asks first, naming the file,
// and stages nothing unless the user goes on.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, repoInfo, type GitBackend } from "../../git/testing/gitBackend";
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
  it("says the kind of its conflict from git's pair of unmerged codes, as the status reply carries it", async () => {
    const kinds: [string, string][] = [
      ["UU", "both modified"], ["AA", "both added"], ["DD", "both deleted"], ["AU", "added by us"],
      ["UA", "added by them"], ["DU", "deleted by us"], ["UD", "deleted by them"],
    ];
    backend.on("get_working_dir_status", () => ({
      staged: [], unstaged: [], untracked: [],
      conflicted: kinds.map(([pair]) => ({ path: `${pair}.txt`, status: "modified", staged: false, conflicted: true, conflict: pair })),
    }));
    await act(() => useRepoStore.getState().fetchWorkingDirStatus());
    render(<LocalChangesPanel />);
    const shown = [...document.querySelectorAll("[data-file]")].map(
      (row) => [row.getAttribute("data-file"), row.querySelector("[data-testid=conflict-kind]")?.textContent] as const,
    );
    expect(new Map(shown)).toEqual(new Map(kinds.map(([pair, text]) => [`${pair}.txt`, text])));
  });
});

describe("Mark resolved", () => {
  it("stages a file without markers at once", async () => {
    backend.on("mark_resolved_question", () => "none");
    await markResolved();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(staged()).toEqual([{ path: "/r", filePath: FILE }]);
  });

  it("asks, naming the file, while markers are left; Cancel stages nothing, going on stages it", async () => {
    backend.on("mark_resolved_question", () => "markers");
    await markResolved();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Mark the file resolved?")).toBeTruthy();
    expect(dialog.textContent).toContain(`“${FILE}” still holds conflict markers`);
    expect(backend.calls.find((c) => c.cmd === "mark_resolved_question")?.args).toEqual({ path: "/r", filePath: FILE });
    await act(async () => fireEvent.click(within(dialog).getByText("Cancel")));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(staged()).toEqual([]);

    await act(async () => fireEvent.click(screen.getByTestId("mark-resolved")));
    await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText("Mark resolved anyway")));
    expect(staged()).toEqual([{ path: "/r", filePath: FILE }]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stages nothing and says why when the file cannot be read", async () => {
    backend.on("mark_resolved_question", () => {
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
    backend.on("conflict_file_holds_edits", () => false);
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

describe("a conflict git could not merge by lines", () => {
  // Through the store's read of the status reply, as the window gets it; still in conflict when read again.
  const rows = async (content: string | undefined) => {
    const status = {
      staged: [], unstaged: [], untracked: [],
      conflicted: [{ path: FILE, status: "modified", staged: false, conflicted: true, conflict: "UU", conflict_content: content }],
    };
    backend.on("get_working_dir_status", () => status);
    await act(() => useRepoStore.getState().fetchWorkingDirStatus());
  };

  it("offers Keep mine and Take theirs on its row, and a text conflict does not", async () => {
    backend.on("take_conflict_side", () => null);
    backend.on("conflict_file_holds_edits", () => false);
    for (const [content, offered] of [["binary", true], ["lfs", true], ["submodule", true], ["text", false], [undefined, false]] as const) {
      await rows(content);
      const { unmount } = render(<LocalChangesPanel />);
      expect(screen.queryByTestId("keep-mine") !== null, String(content)).toBe(offered);
      expect(screen.queryByTestId("take-theirs") !== null, String(content)).toBe(offered);
      if (offered) {
        await act(async () => fireEvent.click(screen.getByTestId("take-theirs")));
        expect(backend.calls.filter((c) => c.cmd === "take_conflict_side").at(-1)?.args).toEqual({ path: "/r", filePath: FILE, side: "theirs" });
      }
      unmount();
    }
    expect(staged()).toEqual([]);
  });

  it("asks before Mark resolved keeps mine alone or a merge of two pointers, and offers the sides there", async () => {
    backend.on("take_conflict_side", () => null);
    const cases = [
      ["binary", "mine_only", `git could not merge “${FILE}” line by line, so it left mine in the working tree`, "Keep mine", "ours"],
      ["lfs", "lfs_pointers", `“${FILE}” is stored in Git LFS, and git merged the text of its two pointers`, "Take theirs", "theirs"],
      ["submodule", "mine_only", `moved the submodule “${FILE}” to different commits, and it still has mine checked out`, "Take theirs", "theirs"],
    ] as const;
    for (const [content, question, text, label, side] of cases) {
      await rows(content);
      backend.on("mark_resolved_question", () => question);
      const { unmount } = render(<LocalChangesPanel />);
      await act(async () => fireEvent.click(screen.getByTestId("mark-resolved")));
      const dialog = screen.getByRole("dialog");
      expect(dialog.textContent).toContain(text);
      await act(async () => fireEvent.click(within(dialog).getByText(label)));
      expect(backend.calls.filter((c) => c.cmd === "take_conflict_side").at(-1)?.args).toEqual({ path: "/r", filePath: FILE, side });
      expect(screen.queryByRole("dialog")).toBeNull();
      unmount();
    }
    expect(staged()).toEqual([]);
  });
});

describe("taking a side", () => {
  it("asks first, naming the file and the side, when the file holds edits made since git wrote it", async () => {
    backend.on("take_conflict_side", () => null);
    backend.on("get_working_dir_status", () => useRepoStore.getState().workingDirStatus);
    const taken = () => backend.calls.filter((c) => c.cmd === "take_conflict_side").map((c) => c.args.side);
    for (const [edits, label, side] of [[false, "Keep mine", "ours"], [true, "Take theirs", "theirs"]] as const) {
      backend.on("conflict_file_holds_edits", () => edits);
      const { unmount } = render(<LocalChangesPanel />);
      fireEvent.contextMenu(screen.getByTestId("mark-resolved").closest("[data-file]")!);
      await act(async () => fireEvent.click(screen.getByText(label)));
      if (edits) {
        const dialog = screen.getByRole("dialog");
        expect(dialog.textContent).toContain(`“${FILE}” holds edits made since git wrote it. Take theirs replaces the file`);
        expect(taken()).toEqual(["ours"]);
        await act(async () => fireEvent.click(within(dialog).getByText("Cancel")));
        expect(taken()).toEqual(["ours"]);
        fireEvent.contextMenu(screen.getByTestId("mark-resolved").closest("[data-file]")!);
        await act(async () => fireEvent.click(screen.getByText(label)));
        await act(async () => fireEvent.click(within(screen.getByRole("dialog")).getByText(label)));
      }
      expect(taken().at(-1)).toBe(side);
      unmount();
    }
    expect(taken()).toEqual(["ours", "theirs"]);
  });
});


describe("a conflicted row that stands for a renamed file", () => {
  it("names where the file was and where each side put it, and each of its actions settles all its paths", async () => {
    const renames = [
      [{ from: "a.txt", ours: "o.txt", theirs: "t.txt" }, "renamed from a.txt: to o.txt by us, to t.txt by them"],
      [{ from: "a.txt", ours: null, theirs: "t.txt" }, "renamed from a.txt: deleted by us, to t.txt by them"],
      [{ from: "a.txt", ours: "a.txt", theirs: "t.txt" }, "renamed from a.txt: kept by us, to t.txt by them"],
    ] as const;
    backend.on("settle_conflict_rename", () => null);
    backend.on("conflict_file_holds_edits", () => false);
    backend.on("mark_resolved_question", () => "none");
    for (const [rename, said] of renames) {
      const row = rename.ours ?? rename.theirs;
      const status = {
        staged: [], unstaged: [], untracked: [],
        conflicted: [{ path: row, status: "deleted", staged: false, conflicted: true, conflict: "DU", conflict_content: "text", renames: [rename] }],
      };
      backend.on("get_working_dir_status", () => status);
      await act(() => useRepoStore.getState().fetchWorkingDirStatus());
      const { unmount } = render(<LocalChangesPanel />);
      expect(screen.getByTestId("conflict-kind").textContent).toBe(said);
      for (const [button, settlement] of [["keep-mine", "ours"], ["take-theirs", "theirs"], ["mark-resolved", "both"]]) {
        await act(async () => fireEvent.click(screen.getByTestId(button)));
        expect(backend.calls.filter((c) => c.cmd === "settle_conflict_rename").at(-1)?.args).toEqual({ path: "/r", filePath: row, settlement });
      }
      unmount();
    }
    expect(staged()).toEqual([]);
    expect(backend.calls.some((c) => c.cmd === "take_conflict_side")).toBe(false);
  });
});
