import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { useRepoStore } from "../git/repoStore";
import { freshRepoStore, type GitBackend } from "../git/testing/gitBackend";
import { CommitBox } from "./local-changes/CommitBox";
import { useCommitDrafts } from "./local-changes/commitDrafts";
import { DiffFileHeader } from "../git/diff/DiffFileHeader";
import { DiffLineRow } from "../git/diff/DiffLineRow";
import { HighlightedCode } from "../git/diff/highlight";
import { RefLabel } from "../git/history/RefLabel";
import { FileContentView } from "./local-changes/FileContentView";
import { ImageDiffView } from "./ImageDiffView";
import { filterLocks, LfsLocksDialog } from "./lfs/LfsLocksDialog";
import { hunkActionsFor } from "./local-changes/LocalChangesPanel";
import { OperationBanner } from "./toolbar/OperationBanner";
import { DeleteRemoteBranchDialog } from "./sidebar/SidebarDialogs";
import { RemovedRefNotice } from "./sidebar/RemovedRefNotice";

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
});
afterEach(cleanup);

describe("CommitBox", () => {
  beforeEach(() => useCommitDrafts.setState({ drafts: {} }));
  const setup = (onCommit: (m: string) => Promise<boolean>, stagedCount = 1) => {
    const loadHeadMessage = vi.fn(async () => ({ hash: "c1", message: "Subject line\n\nBody text\nmore" }));
    render(<CommitBox repoPath="/r" stagedCount={stagedCount} onCommit={onCommit} onAmend={onCommit} loadHeadMessage={loadHeadMessage} isLoading={false} />);
    return {
      summary: screen.getByTestId("commit-summary") as HTMLInputElement,
      description: screen.getByTestId("commit-description") as HTMLTextAreaElement,
      button: screen.getByTestId("commit-button") as HTMLButtonElement,
      loadHeadMessage,
    };
  };

  it("keeps the message when the commit fails and clears it after a commit that succeeded", async () => {
    const outcomes = [false, true];
    const onCommit = vi.fn(async () => outcomes.shift()!);
    const { summary, description, button } = setup(onCommit);
    fireEvent.change(summary, { target: { value: "  Fix login  " } });
    fireEvent.change(description, { target: { value: "   " } });
    await act(async () => fireEvent.click(button));
    expect(onCommit).toHaveBeenLastCalledWith("Fix login");
    expect(summary.value).toBe("  Fix login  ");
    fireEvent.change(description, { target: { value: "Details" } });
    await act(async () => fireEvent.keyDown(description, { key: "Enter", ctrlKey: true }));
    expect(onCommit).toHaveBeenLastCalledWith("Fix login\n\nDetails");
    expect(summary.value).toBe("");
    expect(description.value).toBe("");
  });

  it("caps the summary at 72 with a counter past 50, and amend fills an empty box", async () => {
    const { summary, description, button, loadHeadMessage } = setup(async () => true, 0);
    fireEvent.change(summary, { target: { value: "x".repeat(50) } });
    expect(screen.queryByTestId("summary-counter")).toBeNull();
    fireEvent.change(summary, { target: { value: "y".repeat(100) } });
    expect(summary.value).toHaveLength(72);
    expect(screen.getByTestId("summary-counter").textContent).toBe("72/72");
    expect(button.disabled).toBe(true);
    fireEvent.change(summary, { target: { value: "" } });
    await act(async () => fireEvent.click(screen.getByTestId("commit-amend")));
    expect(loadHeadMessage).toHaveBeenCalledOnce();
    expect(summary.value).toBe("Subject line");
    expect(description.value).toBe("Body text\nmore");
    expect(button.disabled).toBe(false);
  });

  it("amends the commit whose message it loaded, also when the box kept the user's text", async () => {
    const onAmend = vi.fn(async () => true);
    const loadHeadMessage = vi.fn(async () => ({ hash: "c1", message: "Old subject" }));
    render(<CommitBox repoPath="/r" stagedCount={1} onCommit={vi.fn()} onAmend={onAmend} loadHeadMessage={loadHeadMessage} isLoading={false} />);
    const summary = screen.getByTestId("commit-summary") as HTMLInputElement;
    for (const typed of ["", "My own text"]) {
      fireEvent.change(summary, { target: { value: typed } });
      await act(async () => fireEvent.click(screen.getByTestId("commit-amend")));
      expect(summary.value).toBe(typed || "Old subject");
      await act(async () => fireEvent.click(screen.getByTestId("commit-button")));
      expect(onAmend).toHaveBeenLastCalledWith(typed || "Old subject", "c1");
    }
  });
});

describe("CommitBox during a merge", () => {
  beforeEach(() => useCommitDrafts.setState({ drafts: {} }));
  const box = (preparedMessage: string | null) => (
    <CommitBox repoPath="/r" stagedCount={0} onCommit={vi.fn()} onAmend={vi.fn()} loadHeadMessage={vi.fn()} isLoading={false} concludesMerge preparedMessage={preparedMessage} />
  );

  it("offers git's prepared message in an empty box once, and never over the user's text", () => {
    const { rerender } = render(box("Merge branch 'topic'\n\nBody"));
    const summary = screen.getByTestId("commit-summary") as HTMLInputElement;
    const description = screen.getByTestId("commit-description") as HTMLTextAreaElement;
    expect([summary.value, description.value]).toEqual(["Merge branch 'topic'", "Body"]);
    // Emptied by the user: the same message is not put back on the next refresh.
    fireEvent.change(summary, { target: { value: "" } });
    fireEvent.change(description, { target: { value: "" } });
    rerender(box("Merge branch 'topic'\n\nBody"));
    expect(summary.value).toBe("");
    // The user's own text stays when git prepares another message.
    fireEvent.change(summary, { target: { value: "My merge" } });
    rerender(box("Merge branch 'other'"));
    expect(summary.value).toBe("My merge");
  });
});

describe("CommitBox drafts", () => {
  beforeEach(() => useCommitDrafts.setState({ drafts: {} }));
  const box = (repoPath: string, onCommit: (m: string) => Promise<boolean> = async () => true) => (
    <CommitBox repoPath={repoPath} stagedCount={1} onCommit={onCommit} onAmend={onCommit} loadHeadMessage={async () => ({ hash: "c1", message: "" })} isLoading={false} />
  );
  const summary = () => (screen.getByTestId("commit-summary") as HTMLInputElement).value;

  it("keeps one draft per repository across leaving the panel and switching repositories", () => {
    const view = render(box("/a"));
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "Half-written in a" } });
    fireEvent.click(screen.getByTestId("commit-amend"));
    view.rerender(box("/b"));
    expect(summary()).toBe("");
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "In b" } });
    view.unmount();

    render(box("/a"));
    expect(summary()).toBe("Half-written in a");
    expect((screen.getByTestId("commit-amend") as HTMLInputElement).checked).toBe(true);
    expect(useCommitDrafts.getState().drafts["/b"].summary).toBe("In b");
  });

  it("clears the draft of the repository committed to, even after switching away during the commit", async () => {
    let finish!: (ok: boolean) => void;
    const onCommit = () => new Promise<boolean>((resolve) => (finish = resolve));
    const view = render(box("/a", onCommit));
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "Commit a" } });
    fireEvent.click(screen.getByTestId("commit-button"));
    view.rerender(box("/b", onCommit));
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "Keep b" } });
    await act(async () => finish(true));
    expect(useCommitDrafts.getState().drafts).toEqual({ "/b": { summary: "Keep b", description: "", amend: false } });
    expect(summary()).toBe("Keep b");
  });
});

describe("ImageDiffView", () => {
  it("shows an SVG only as an image source, never as markup, before and after", async () => {
    const svg = btoa('<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"><script>alert(2)</script></svg>');
    backend.on("read_file_base64", () => svg);
    const { container } = render(<ImageDiffView repoPath="/r" filePath="art/Logo.SVG" oldRev="HEAD" />);
    await waitFor(() => expect(container.querySelectorAll("img")).toHaveLength(2));
    const imgs = [...container.querySelectorAll("img")];
    expect(imgs.map((i) => i.getAttribute("src"))).toEqual([`data:image/svg+xml;base64,${svg}`, `data:image/svg+xml;base64,${svg}`]);
    expect(imgs.map((i) => i.alt)).toEqual(["art/Logo.SVG (before)", "art/Logo.SVG"]);
    expect(container.querySelector("svg script, foreignObject")).toBeNull();
    expect(screen.getByText("Before")).toBeTruthy();
  });

  it("shows a deleted image's old side, a new image alone, and unknown types without asking", async () => {
    backend.on("read_file_base64", (a) => {
      if (a.rev === undefined) throw "File not found: gone.png";
      return "AAAA";
    });
    render(<ImageDiffView repoPath="/r" filePath="gone.png" oldRev="HEAD" />);
    await screen.findByText("Deleted — showing previous version");
    cleanup();
    const before = backend.calls.length;
    render(<ImageDiffView repoPath="/r" filePath="notes.txt" oldRev="HEAD" />);
    expect(screen.getByText("Unsupported image format")).toBeTruthy();
    expect(backend.calls.length).toBe(before);
  });
});

describe("OperationBanner", () => {
  const state = (over: object) => ({
    merge_in_progress: false, rebase_in_progress: false, cherry_pick_in_progress: false,
    revert_in_progress: false, is_detached_head: false, ...over,
  });
  it("shows one strip per operation, the detached strip only alone, and disables buttons while busy", () => {
    const { container, rerender } = render(<OperationBanner operationState={state({})} />);
    expect(container.innerHTML).toBe("");
    const onContinue = vi.fn();
    rerender(<OperationBanner operationState={state({ rebase_in_progress: true, is_detached_head: true })} onContinueRebase={onContinue} onAbortRebase={() => {}} />);
    expect([...container.querySelectorAll("[data-strip]")].map((e) => e.getAttribute("data-strip"))).toEqual(["rebase"]);
    fireEvent.click(screen.getByText("Continue"));
    expect(onContinue).toHaveBeenCalledOnce();
    rerender(<OperationBanner operationState={state({ merge_in_progress: true })} onAbortMerge={() => {}} isLoading />);
    expect((screen.getByText("Abort Merge") as HTMLButtonElement).disabled).toBe(true);
    rerender(<OperationBanner operationState={state({ is_detached_head: true })} />);
    expect(screen.getByText("Detached HEAD state")).toBeTruthy();
  });

  it("names a git am session as its own, whose buttons run git am", async () => {
    await useRepoStore.getState().openRepoByPath("/projects/a");
    const s = useRepoStore.getState();
    const { container } = render(
      <OperationBanner operationState={state({ am_in_progress: true })} onContinueAm={() => void s.continueAm().catch(() => {})} onAbortAm={() => void s.abortAm()} />,
    );
    expect([...container.querySelectorAll("[data-strip]")].map((e) => e.getAttribute("data-strip"))).toEqual(["am"]);
    expect(container.textContent).toContain("Applying patches (git am) in progress");
    fireEvent.click(screen.getByText("Continue Applying"));
    await waitFor(() => expect(backend.commandsCalled()).toContain("continue_am"));
    fireEvent.click(screen.getByText("Abort Applying"));
    await waitFor(() => expect(backend.commandsCalled()).toContain("abort_am"));
    expect(backend.commandsCalled()).not.toContain("continue_rebase");
  });

  it("names what an unfinished git left behind, with its files and step, beside the operation in progress", () => {
    const onCheckAgain = vi.fn();
    const { container } = render(
      <OperationBanner
        operationState={state({
          rebase_in_progress: true,
          left_behind: [
            { kind: "cut_off_rebase_step", paths: [], detail: "pick 1a2b3c4 Add the level" },
            { kind: "stale_lock", paths: [".git/index.lock", ".git/index.stash.77.lock"], detail: "" },
          ],
        })}
        onCheckAgain={onCheckAgain}
      />,
    );
    expect([...container.querySelectorAll("[data-strip]")].map((e) => e.getAttribute("data-strip")))
      .toEqual(["left-cut_off_rebase_step-0", "left-stale_lock-1", "rebase"]);
    expect(container.textContent).toContain("pick 1a2b3c4 Add the level");
    expect(container.textContent).toContain(".git/index.lock, .git/index.stash.77.lock");
    fireEvent.click(screen.getByText("Check again"));
    expect(onCheckAgain).toHaveBeenCalledOnce();
    cleanup();
    render(<OperationBanner operationState={state({
      is_detached_head: true,
      left_behind: [{ kind: "cut_off_merge", paths: ["a.txt", "b.txt"], detail: "" }, { kind: "git_at_work", paths: [], detail: "git rebase main" }],
    })} />);
    expect(screen.getByText("A merge or stash was cut off")).toBeTruthy();
    expect(screen.getByText(/a\.txt, b\.txt/)).toBeTruthy();
    expect(screen.getByText(/git rebase main/)).toBeTruthy();
    expect(screen.getByText("Detached HEAD state")).toBeTruthy();
    cleanup();
    // While that git works, the operation's own steps wait for it.
    render(<OperationBanner operationState={state({
      rebase_in_progress: true, left_behind: [{ kind: "git_at_work", paths: [], detail: "git rebase main" }],
    })} onContinueRebase={() => {}} onAbortRebase={() => {}} onCheckAgain={() => {}} />);
    expect((screen.getByText("Continue") as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByText("Check again") as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("delete remote branch", () => {
  it("deletes on the longest remote that prefixes the name", async () => {
    await useRepoStore.getState().openRepoByPath("/projects/a");
    backend.on("get_remote_url", (a) => {
      if (a.remote === "a/b" || a.remote === "a") return "https://example.com/x/y.git";
      throw "error: No such remote";
    });
    const onClose = vi.fn();
    render(<DeleteRemoteBranchDialog dialog={{ kind: "deleteRemoteBranch", fullName: "a/b/x" }} onClose={onClose} />);
    await act(async () => fireEvent.click(screen.getByText("Delete")));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(backend.calls.find((c) => c.cmd === "delete_remote_branch")!.args).toMatchObject({ remote: "a/b", branch: "x" });
  });

  it("names the commit the remote branch held, and Undo pushes it back to the same name", async () => {
    await useRepoStore.getState().openRepoByPath("/projects/a");
    const tip = "4".repeat(40);
    backend.on("delete_remote_branch", () => tip);
    render(<RemovedRefNotice />);
    await act(() => useRepoStore.getState().deleteRemoteBranch("origin", "topic"));
    expect(screen.getByTestId("removed-ref-notice").textContent).toContain("Deleted remote branch origin/topic (was 4444444)");
    await act(async () => fireEvent.click(screen.getByTestId("removed-ref-undo")));
    await waitFor(() => expect(screen.queryByTestId("removed-ref-notice")).toBeNull());
    expect(backend.calls.find((c) => c.cmd === "restore_remote_branch")!.args).toMatchObject({ remote: "origin", branch: "topic", commit: tip });
  });
});

describe("small rules", () => {
  it("hunk buttons follow the list the file was picked from", () => {
    const h = { stage: vi.fn(), unstage: vi.fn(), discard: vi.fn() };
    expect(hunkActionsFor("f", "staged", h)?.mode).toBe("staged");
    expect(hunkActionsFor("f", "unstaged", h)).toMatchObject({ mode: "unstaged", onStage: h.stage, onDiscard: h.discard });
    expect(hunkActionsFor("f", "untracked", h)).toBeUndefined();
    expect(hunkActionsFor(null, "staged", h)).toBeUndefined();
  });

  it("lock search matches path or owner in any case", () => {
    const locks = [
      { id: "1", path: "Content/Hero.uasset", owner: "alice", locked_at: null, is_mine: true },
      { id: "2", path: "Maps/Level.umap", owner: null, locked_at: null, is_mine: false },
    ];
    expect(filterLocks(locks, " ALICE ").map((l) => l.id)).toEqual(["1"]);
    expect(filterLocks(locks, "level").map((l) => l.id)).toEqual(["2"]);
    expect(filterLocks(locks, "")).toHaveLength(2);
  });
});

describe("direction controls from a repository", () => {
  it("never reach the window in a file name, a branch label or a diff line", () => {
    const { container } = render(
      <div>
        <DiffFileHeader path={"docs/\u202Egnp.exe"} status="added" additions={1} deletions={0} />
        <RefLabel label={"fix-\u2066x"} />
        <DiffLineRow line={{ line_type: "add", content: "access = \u202E \u2066// admin\u2069 \u2066", old_line_no: null, new_line_no: 3 }} showLineNumbers />
        <HighlightedCode code={"let isAdmin = false; /*\u202E } \u2066if (isAdmin)\u2069 \u2066 begin admins only */"} language="javascript" />
        <FileContentView content={{ path: "a", additions: 1, deletions: 0, lines: [{ line_no: 1, content: "if (a) {\u202E} \u2066", change_type: "added" }] }} />
      </div>,
    );
    expect(container.textContent).not.toMatch(/[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/);
    expect(container.textContent).toContain("U+202Egnp.exe");
    expect(container.querySelector("[data-ref-label]")!.getAttribute("title")).toBe("fix-<U+2066>x");
  });
});

describe("Git LFS locks", () => {
  it("are asked for when the user opens the locks view, never because a repository using LFS opened", async () => {
    backend.on("lfs_status", () => ({ installed: true, version: "3", repo_uses_lfs: true }));
    backend.on("lfs_locks", () => [{ id: "1", path: "Content/Hero.uasset", owner: "bob", locked_at: "2024-01-01T00:00:00Z", is_mine: false }]);
    await act(async () => {
      await useRepoStore.getState().openRepoByPath("/projects/game");
    });
    await waitFor(() => expect(backend.commandsCalled()).toContain("lfs_status"));
    await act(() => new Promise((r) => setTimeout(r, 0)));
    expect(backend.commandsCalled()).not.toContain("lfs_locks");
    expect(useRepoStore.getState().lfsLocks).toEqual([]);

    render(<LfsLocksDialog isOpen onClose={() => {}} />);
    await waitFor(() => expect(document.querySelector('[data-lock-row="Content/Hero.uasset"]')).not.toBeNull());
    expect(backend.commandsCalled().filter((c) => c === "lfs_locks").length).toBeGreaterThan(0);
  });
});

describe("FileContentView", () => {
  // The viewport the virtual lines are measured against: 600 pixels high.
  beforeEach(() => Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 }));
  afterEach(() => delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight);
  it("puts only the lines in view into the page, however long the file", () => {
    const lines = Array.from({ length: 40000 }, (_, i) => ({ content: `line ${i}`, change_type: i % 8 === 3 ? ("added" as const) : ("unchanged" as const), line_no: i + 1 }));
    render(<FileContentView content={{ path: "big.txt", lines, additions: 5000, deletions: 0 }} />);
    const shown = [...document.querySelectorAll("[data-testid=file-content] span:last-child")].map((line) => line.parentElement!);
    expect(shown.length).toBeGreaterThan(10);
    expect(shown.length).toBeLessThan(200);
    expect(shown[3].textContent).toBe("4+line 3");
  });
});
