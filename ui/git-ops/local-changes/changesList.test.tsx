import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import "../../i18n";
import type { WorkingDirStatus } from "../../git/types";
import { ChangesList, type ChangesListProps } from "./ChangesList";
import { VIRTUAL_ROWS_FROM } from "./FileTreeList";

afterEach(cleanup);

function renderList(status: WorkingDirStatus, extra: Partial<ChangesListProps> = {}) {
  const props: ChangesListProps = {
    status,
    selectedFile: null,
    selectedList: null,
    onSelect: vi.fn(),
    onStage: vi.fn(),
    onUnstage: vi.fn(),
    onStageAll: vi.fn(),
    onUnstageAll: vi.fn(),
    onDiscard: vi.fn(),
    onDiscardAll: vi.fn(),
    onFileMenu: vi.fn(),
    locks: null,
    onLock: vi.fn(),
    onUnlock: vi.fn(),
    onResolve: vi.fn(),
    onTakeSide: vi.fn(),
    ...extra,
  };
  render(<ChangesList {...props} />);
  return props;
}

describe("ChangesList", () => {
  it("lists conflicted files in their own group, where Mark resolved stages them and a click selects them", () => {
    const props = renderList({
      staged: [{ path: "side.txt", status: "added", staged: true, conflicted: false }],
      unstaged: [],
      untracked: [],
      conflicted: [{ path: "c.txt", status: "modified", staged: false, conflicted: true }],
    });
    const row = document.querySelector('[data-group="Conflicts"] [data-file="c.txt"]') as HTMLElement;
    expect(row.textContent).toContain("!");
    expect(document.querySelector('[data-group="Staged"] [data-file="c.txt"]')).toBeNull();
    fireEvent.click(screen.getByTestId("mark-resolved"));
    expect(props.onResolve).toHaveBeenCalledWith("c.txt");
    expect(props.onSelect).not.toHaveBeenCalled();
    fireEvent.click(row);
    expect(props.onSelect).toHaveBeenCalledWith("c.txt", "conflicted");
  });

  it("has no conflict group while nothing is conflicted", () => {
    renderList({ staged: [], unstaged: [], untracked: ["a.txt"], conflicted: [] });
    expect(document.querySelector('[data-group="Conflicts"]')).toBeNull();
  });

  it("draws only the rows in view of a long list, and every row of a short one", () => {
    const many = Array.from({ length: 2 * VIRTUAL_ROWS_FROM }, (_, i) => `src/m${i % 8}/f${i}.txt`);
    renderList({ staged: [], unstaged: [], untracked: many, conflicted: [] });
    const drawn = document.querySelectorAll('[data-group="Untracked"] [data-file]').length;
    expect(drawn).toBeLessThan(VIRTUAL_ROWS_FROM);
    cleanup();
    renderList({ staged: [], unstaged: [], untracked: many.slice(0, 40), conflicted: [] });
    expect(document.querySelectorAll('[data-group="Untracked"] [data-file]')).toHaveLength(40);
  });
});

describe("CommitBox with conflicts left", () => {
  it("is disabled and says why", async () => {
    const { CommitBox } = await import("./CommitBox");
    render(
      <CommitBox
        repoPath="/repo/conflicted"
        stagedCount={1}
        onCommit={vi.fn()}
        onAmend={vi.fn()}
        loadHeadMessage={async () => ({ hash: "c1", message: "" })}
        isLoading={false}
        blockedReason="Resolve the conflicts first: 1 file(s) are still conflicted."
      />,
    );
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "Merge" } });
    expect((screen.getByTestId("commit-button") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByTestId("commit-blocked").textContent).toBe("Resolve the conflicts first: 1 file(s) are still conflicted.");
  });
});
