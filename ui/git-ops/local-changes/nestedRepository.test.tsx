// An untracked repository inside the working tree: its row offers no staging,
// its menu only what works on a folder that is another repository, and
// selecting it says what it is instead of failing to read it.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import i18next from "i18next";
import { afterEach, describe, expect, it, vi } from "vitest";

import "../../i18n";
import type { ContextMenuItem } from "../../controls/ContextMenu";
import type { WorkingDirStatus } from "../../git/types";
import { ChangesList } from "./ChangesList";
import { LocalDiffPane } from "./LocalDiffPane";
import { localFileMenuItems, type LocalFileMenuActions } from "./localFileMenuItems";

afterEach(cleanup);

const t = i18next.t.bind(i18next);
const actions = (): LocalFileMenuActions => ({
  stage: vi.fn(), resolve: vi.fn(), takeSide: vi.fn(), stageAll: vi.fn(), unstage: vi.fn(), unstageAll: vi.fn(), discard: vi.fn(), delete: vi.fn(),
  ignore: vi.fn(), stash: vi.fn(), open: vi.fn(), openInEditor: vi.fn(), showInExplorer: vi.fn(), copy: vi.fn(),
});
const labels = (items: ContextMenuItem[]): string[] =>
  items.flatMap((item) =>
    item.type === "separator" ? [] : [item.label ?? "", ...labels(item.items ?? []).map((l) => `${item.label} > ${l}`)],
  );

const status: WorkingDirStatus = {
  staged: [],
  unstaged: [],
  untracked: ["inner/", "notes.txt"],
  conflicted: [],
};

describe("an untracked nested repository", () => {
  it("is offered opening, ignoring and copying its path, and none of the file actions", () => {
    const act = actions();
    const items = localFileMenuItems({ path: "inner/", list: "untracked" }, "/repo", act, t);
    expect(labels(items)).toEqual([
      "Open", "Open in Editor", "Show in File Explorer", "Ignore", "Ignore > Ignore this folder", "Ignore > Open .gitignore", "Copy Path", "Copy Full Path",
    ]);
    const folder = items.find((i) => i.type === "submenu")?.items?.find((i) => i.label === "Ignore this folder");
    folder?.onClick?.();
    expect(act.ignore).toHaveBeenCalledWith("inner/");
    // An untracked file next to it keeps its full menu.
    expect(labels(localFileMenuItems({ path: "notes.txt", list: "untracked" }, "/repo", actions(), t))).toEqual(
      expect.arrayContaining(["Stage", "Delete...", "Ignore > Ignore this file", "Ignore > Ignore all '.txt' files"]),
    );
  });

  it("has no stage button in its row, while the file beside it has one", () => {
    const { container } = render(
      <ChangesList status={status} selectedFile={null} selectedList={null} onSelect={vi.fn()} onStage={vi.fn()} onUnstage={vi.fn()} onStageAll={vi.fn()}
        onUnstageAll={vi.fn()} onDiscard={vi.fn()} onDiscardAll={vi.fn()} onFileMenu={vi.fn()} locks={null} onLock={vi.fn()} onUnlock={vi.fn()} onResolve={vi.fn()} onTakeSide={vi.fn()} />,
    );
    const row = (path: string) => container.querySelector(`[data-file="${path}"]`)!;
    expect(row("inner/").querySelector('button[title="Stage"]')).toBeNull();
    expect(row("notes.txt").querySelector('button[title="Stage"]')).not.toBeNull();
  });

  it("says what it is when selected, with its name isolated for right-to-left frames", () => {
    render(<LocalDiffPane diff={null} selectedFile="inner/" isLoading={false} fullFileContent={null} repoPath="/repo" />);
    expect(screen.getByText("A nested repository: a repository of its own inside this one.")).toBeTruthy();
    const name = screen.getByText("inner/");
    expect([name.tagName, name.getAttribute("dir")]).toEqual(["BDI", "auto"]);
    expect(screen.queryByText("No changes to display")).toBeNull();
  });

  it("is the only kind of folder git's untracked listing names", () => {
    // What the menu and the pane rely on: with -uall a plain folder's files are listed one by one.
    const repo = mkdtempSync(join(tmpdir(), "nested-status-"));
    try {
      const git = (...args: string[]) => execFileSync("git", ["-C", repo, ...args], { encoding: "utf8" });
      git("init", "-q");
      mkdirSync(join(repo, "plain"));
      execFileSync("sh", ["-c", "echo a > plain/a.txt"], { cwd: repo });
      git("init", "-q", "inner");
      execFileSync("sh", ["-c", "echo b > inner/b.txt"], { cwd: repo });
      expect(git("status", "--porcelain", "-uall").split("\n").filter(Boolean).sort()).toEqual(["?? inner/", "?? plain/a.txt"]);
    } finally {
      rmSync(repo, { recursive: true, force: true });
    }
  });
});
