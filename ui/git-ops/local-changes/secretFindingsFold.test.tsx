// The findings panel as the working-tree panel draws it: the user's open or folded
// choice outlasts the scans of the tree.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null as unknown));
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import "../../secrets/registerScanner";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, type GitBackend } from "../../git/testing/gitBackend";
import { defaultSettings, useSettingsStore } from "../../settings/settingsStore";
import { LocalChangesPanel } from "./LocalChangesPanel";

const TOKEN = `ghp_${"Ab3De6Gh9J".repeat(3)}kLmNoP`;
const DIFF = `diff --git a/.env b/.env\n--- /dev/null\n+++ b/.env\n@@ -0,0 +1,2 @@\n+A=${TOKEN}\n+B=${TOKEN.replace("ghp_A", "ghp_Z")}\n`;

afterEach(cleanup);

describe("secret findings panel in the working-tree panel", () => {
  const STAGED_ENV = { staged: [{ path: ".env", status: "added", staged: true }], unstaged: [], untracked: [] };
  const CLEAN = { staged: [], unstaged: [], untracked: [] };
  let backend: GitBackend;
  let tree: { status: unknown; diff: string };

  beforeEach(async () => {
    backend = await freshRepoStore(invokeMock);
    useSettingsStore.setState({ ...defaultSettings() });
    tree = { status: STAGED_ENV, diff: DIFF };
    backend.on("get_working_dir_status", () => tree.status);
    backend.on("get_local_changes_diff", () => tree.diff);
  });

  const open = (path: string) => act(() => useRepoStore.getState().openRepoByPath(path));
  const rows = () => screen.queryAllByTestId("secret-finding-row");
  const shownFindings = () => waitFor(() => expect(screen.getByTestId("secret-findings-panel").textContent).toContain("2 potential secrets"));
  const unfold = async () => {
    await shownFindings();
    fireEvent.click(screen.getByTestId("secret-findings-panel").querySelector("button")!);
    expect(rows()).toHaveLength(2);
  };

  it.each([
    ["the status read again (a refresh, the window focused)", () => act(() => useRepoStore.getState().fetchWorkingDirStatus())],
    ["the repository opened again", () => open("/r")],
  ])("stays open over a rescan that still finds them: %s", async (_, rescan) => {
    render(<LocalChangesPanel />);
    await open("/r");
    await unfold();
    const scans = backend.commandsCalled().filter((c) => c === "get_local_changes_diff").length;
    await rescan();
    await waitFor(() => expect(backend.commandsCalled().filter((c) => c === "get_local_changes_diff").length).toBe(scans + 1));
    await shownFindings();
    expect(rows()).toHaveLength(2);
  });

  it("starts folded where it first appears: in another repository, and after the tree was clean", async () => {
    render(<LocalChangesPanel />);
    await open("/r");
    await unfold();
    await open("/other");
    await shownFindings();
    expect(rows()).toHaveLength(0);

    await unfold();
    tree = { status: CLEAN, diff: "" };
    await act(() => useRepoStore.getState().fetchWorkingDirStatus());
    await waitFor(() => expect(screen.queryByTestId("secret-findings-panel")).toBeNull());
    tree = { status: STAGED_ENV, diff: DIFF };
    await act(() => useRepoStore.getState().fetchWorkingDirStatus());
    await shownFindings();
    expect(rows()).toHaveLength(0);
  });
});
