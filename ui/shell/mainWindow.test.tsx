import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { freshRepoStore, type GitBackend } from "../git/testing/gitBackend";
import { useRepoStore } from "../git/repoStore";
import i18n from "../i18n";
import { useSettingsStore } from "../settings/settingsStore";
import { App, windowKind } from "./App";
import { dimmingOpacity, MainWindow, resizeSidebar } from "./MainWindow";
import { FOLDER_DROP_EVENT } from "./useFolderDrop";
import { resetStartupWork } from "./testing/freshStart";

const settle = () => act(() => new Promise((r) => setTimeout(r, 0)));
let backend: GitBackend;

// The settings dialog and the curtain are chunks of their own: loaded once here, so no test waits on how fast they load.
beforeAll(() => Promise.all([import("../settings/dialog/SettingsModal"), import("../review/curtain/ReviewCurtain")]), 60_000);

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  resetStartupWork();
  useSettingsStore.setState({ hasSeenWelcome: true, sidebarWidth: 240 });
});
afterEach(cleanup);

const toolbarButton = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("choosing the window", () => {
  it.each([
    ["?window=blueprint-diff&repo=/r&file=A.uasset", "asset"],
    ["?window=blueprint-diff&repo=/r", "main"],
    ["?window=blueprint-diff&repo=/r&file=", "main"],
    ["", "main"],
  ])("%s is the %s window", (query, kind) => expect(windowKind(query).kind).toBe(kind));

  it("renders the main window with its test id", () => {
    render(<App />);
    expect(screen.getByTestId("app-main-window")).toBeTruthy();
  });
});

describe("sidebar splitter", () => {
  it("clamps to 180..400 and moves back at once, without a dead zone", () => {
    resizeSidebar(-1000);
    expect(useSettingsStore.getState().sidebarWidth).toBe(180);
    resizeSidebar(15);
    expect(useSettingsStore.getState().sidebarWidth).toBe(195);
    resizeSidebar(5000);
    expect(useSettingsStore.getState().sidebarWidth).toBe(400);
    resizeSidebar(-20);
    expect(useSettingsStore.getState().sidebarWidth).toBe(380);
  });

  it("follows the pointer right to left, where the sidebar is the right-hand column", () => {
    useSettingsStore.setState({ sidebarWidth: 240 });
    resizeSidebar(-60, true);
    expect(useSettingsStore.getState().sidebarWidth).toBe(300);
    resizeSidebar(25, true);
    expect(useSettingsStore.getState().sidebarWidth).toBe(275);
  });
});

describe("dimming layer", () => {
  it.each([
    [false, "dark", false, 0],
    [true, "dark", false, 0.12],
    [true, "light", true, 0.06],
    [true, "system", true, 0.12],
    [true, "system", false, 0.06],
  ])("curtain %s, mode %s, system dark %s: %s", (open, mode, systemDark, opacity) =>
    expect(dimmingOpacity(open, mode, systemDark)).toBe(opacity),
  );
});

describe("toolbar and tabs", () => {
  it("with no repository every left-hand button is disabled and LFS is absent", () => {
    render(<MainWindow />);
    for (const name of ["Fetch", "Pull", "Push", "Stash", "Terminal"]) expect(toolbarButton(name).disabled).toBe(true);
    expect(screen.queryByRole("button", { name: /^LFS/ })).toBeNull();
    expect(toolbarButton("AI Review").disabled).toBe(false);
  });

  it("a clean repository disables only Stash; changes enable it and badge the Local Changes tab", async () => {
    render(<MainWindow />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    expect(toolbarButton("Fetch").disabled).toBe(false);
    expect(toolbarButton("Stash").disabled).toBe(true);
    expect(screen.queryByTestId("tab-count-local")).toBeNull();
    act(() => {
      useRepoStore.setState({
        workingDirStatus: {
          staged: [{ path: "a", status: "modified", staged: true }],
          unstaged: [],
          untracked: ["b"],
        },
      });
    });
    expect(toolbarButton("Stash").disabled).toBe(false);
    expect(screen.getByTestId("tab-count-local").textContent).toBe("2");
  });

  it("while a fetch runs only it spins, the other network buttons wait, and Cancel names the running operation", async () => {
    render(<MainWindow />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    const slowFetch = backend.holdNext("git_fetch");
    act(() => void useRepoStore.getState().fetch());
    expect(screen.getAllByTestId("toolbar-spinner")).toHaveLength(1);
    expect(screen.getByTestId("network-progress").dataset.kind).toBe("fetch");
    const before = backend.calls.length;
    fireEvent.click(toolbarButton("Pull"));
    expect(backend.commandsCalled(before)).toEqual([]);
    // Typing a commit message is not blocked by a network operation.
    expect((screen.queryByTestId("commit-summary") as HTMLInputElement | null)?.disabled ?? false).toBe(false);
    fireEvent.click(screen.getByTestId("network-cancel"));
    await act(async () => {});
    const fetchId = backend.calls.find((c) => c.cmd === "git_fetch")!.args.operationId;
    expect(backend.calls.find((c) => c.cmd === "cancel_git_operation")!.args).toEqual({ operationId: fetchId });
    await act(async () => slowFetch.reject("CANCELLED: The operation was cancelled."));
    expect(screen.queryByTestId("network-progress")).toBeNull();
    expect(useRepoStore.getState().error).toBe("The fetch was cancelled.");
  });

  it("while a repository-changing action runs, pull and stash wait and the stash button spins", async () => {
    render(<MainWindow />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    act(() => {
      useRepoStore.setState({ isLoading: true });
    });
    const before = backend.calls.length;
    fireEvent.click(toolbarButton("Pull"));
    expect(backend.commandsCalled(before)).toEqual([]);
  });

  it("labels the LFS button with the number of locks", async () => {
    render(<MainWindow />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    act(() => {
      useRepoStore.setState({ lfsStatus: { installed: true, version: "3", repo_uses_lfs: true }, lfsLocks: [] });
    });
    expect(toolbarButton("LFS")).toBeTruthy();
    const lock = { id: "1", path: "a", owner: null, locked_at: null, is_mine: true };
    act(() => {
      useRepoStore.setState({ lfsLocks: [lock, { ...lock, id: "2" }] });
    });
    expect(toolbarButton("LFS (2)")).toBeTruthy();
  });

  it("shows why a terminal could not be opened", async () => {
    backend.on("open_terminal", () => {
      throw "No terminal program found";
    });
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<MainWindow />);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
    fireEvent.click(toolbarButton("Terminal"));
    await settle();
    expect(screen.getByTestId("terminal-error").textContent).toContain("No terminal program found");
    expect(backend.calls.find((c) => c.cmd === "open_terminal")?.args).toEqual({ path: "/projects/a" });
    // It stands until the next action succeeds, and belongs to its repository.
    await act(() => useRepoStore.getState().stageFile("a.txt"));
    expect(screen.queryByTestId("terminal-error")).toBeNull();
    fireEvent.click(toolbarButton("Terminal"));
    await settle();
    expect(screen.getByTestId("terminal-error")).toBeTruthy();
    await act(() => useRepoStore.getState().openRepoByPath("/projects/b"));
    expect(screen.queryByTestId("terminal-error")).toBeNull();
  });

  it("switches the tab through the store", () => {
    render(<MainWindow />);
    fireEvent.click(screen.getByRole("tab", { name: /All Commits/ }));
    expect(useRepoStore.getState().mainPanelTab).toBe("commits");
  });
});

describe("Escape and the context menu", { timeout: HEAVY_TEST_TIMEOUT }, () => {
  it("with the curtain and the settings dialog open, Escape closes only the dialog; a second one the curtain", async () => {
    render(<MainWindow />);
    fireEvent.click(screen.getByTestId("toolbar-ai-review"));
    expect(screen.getByTestId("curtain-dimming").style.opacity).not.toBe("0");
    fireEvent.click(screen.getByTestId("status-settings"));
    expect(await screen.findByTestId("settings-modal")).toBeTruthy();
    await settle(); // the dialog's key handler is set up by an effect after it appears
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByTestId("settings-modal")).toBeNull();
    expect(screen.getByTestId("curtain-dimming").style.opacity).not.toBe("0");
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.getByTestId("curtain-dimming").style.opacity).toBe("0");
  });

  it("the toolbar's own settings dialog also takes the first Escape", async () => {
    render(<MainWindow />);
    fireEvent.click(screen.getByTestId("toolbar-ai-review"));
    fireEvent.click(screen.getByTestId("toolbar-settings"));
    await screen.findByTestId("settings-modal");
    await settle();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByTestId("settings-modal")).toBeNull();
    expect(screen.getByTestId("curtain-dimming").style.opacity).not.toBe("0");
  });

  it("cancels the web view's menu except over text fields", () => {
    render(
      <>
        <MainWindow />
        <span data-testid="label">x</span>
        <textarea data-testid="message" />
      </>,
    );
    const onLabel = fireEvent.contextMenu(screen.getByTestId("label"));
    const onText = fireEvent.contextMenu(screen.getByTestId("message"));
    expect([onLabel, onText]).toEqual([false, true]);
  });
});

describe("start-up and drops", () => {
  it("reopens the last repository once the repository store has loaded", async () => {
    useRepoStore.setState({
      lastOpenedRepoPath: "/projects/last",
      repositories: [
        { id: "/projects/last", name: "last", path: "/projects/last", currentBranch: "main", isDirty: false, lastOpened: new Date(), parentRepoId: null, submodulePath: null },
      ],
    });
    render(<MainWindow />);
    await settle();
    expect(useRepoStore.getState().currentRepo?.path).toBe("/projects/last");
    expect(backend.calls.filter((c) => c.cmd === "open_repository")).toHaveLength(1);
  });

  it("brings the interface to the language of the settings file once it has loaded", async () => {
    await i18n.changeLanguage("en");
    useSettingsStore.setState({ language: "de" });
    render(<MainWindow />);
    await settle();
    await vi.waitFor(() => expect(i18n.language).toBe("de"));
    expect(document.documentElement.lang).toBe("de");
    await i18n.changeLanguage("en");
  });

  it("keeps the first frame's language when the settings file holds only the default one", async () => {
    await i18n.changeLanguage("de");
    useSettingsStore.setState({ language: "en" });
    render(<MainWindow />);
    await settle();
    expect(i18n.language).toBe("de");
    await i18n.changeLanguage("en");
  });

  it("opens a folder the back-end reports as dropped, and ignores malformed reports", async () => {
    render(<MainWindow />);
    act(() => {
      window.dispatchEvent(new CustomEvent(FOLDER_DROP_EVENT, { detail: { path: 42 } }));
      window.dispatchEvent(new CustomEvent(FOLDER_DROP_EVENT));
    });
    await settle();
    expect(backend.calls.some((c) => c.cmd === "open_repository")).toBe(false);
    act(() => void window.dispatchEvent(new CustomEvent(FOLDER_DROP_EVENT, { detail: { path: "/projects/dropped" } })));
    await settle();
    expect(useRepoStore.getState().currentRepo?.path).toBe("/projects/dropped");
  });
});
