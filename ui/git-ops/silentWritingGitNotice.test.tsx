import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../i18n";
import { useRepoStore } from "../git/repoStore";
import { invoke } from "../lib/invoke";
import { SILENT_GIT_LOOK_MS, SilentWritingGitNotice } from "./SilentWritingGitNotice";

// The host's bridge: a commit that does not answer until told, and the list of
// silent writing gits the back-end would give meanwhile.
function installBridge() {
  const calls: [string, Record<string, unknown>][] = [];
  let finishCommit: () => void = () => {};
  let listed: unknown[] = [{ id: 7, command: "git commit" }];
  window.__QUORVANE_IPC__ = {
    invoke: (cmd: string, args: Record<string, unknown>) => {
      calls.push([cmd, args]);
      if (cmd === "create_commit") return new Promise((resolve) => (finishCommit = () => resolve(null)));
      if (cmd === "list_silent_writing_gits") return Promise.resolve(listed);
      if (cmd === "stop_writing_git") {
        listed = [];
        return Promise.resolve(true);
      }
      return Promise.resolve(null);
    },
    registerCallback: () => 0,
    unregisterCallback: () => {},
  };
  return { calls, finish: () => finishCommit() };
}

describe("the notice of a writing git that says nothing", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    useRepoStore.setState({ currentRepo: { path: "/repo", name: "repo" } } as never);
  });
  afterEach(() => {
    vi.useRealTimers();
    delete window.__QUORVANE_IPC__;
  });

  it("looks only while a call waits, names the command, stops it and goes once the call settles", async () => {
    const bridge = installBridge();
    render(<SilentWritingGitNotice />);
    await act(() => vi.advanceTimersByTimeAsync(SILENT_GIT_LOOK_MS * 3));
    expect(bridge.calls.filter(([cmd]) => cmd === "list_silent_writing_gits")).toHaveLength(0);

    const commit = invoke("create_commit", { path: "/repo", message: "m" });
    await act(() => vi.advanceTimersByTimeAsync(SILENT_GIT_LOOK_MS));
    expect(bridge.calls).toContainEqual(["list_silent_writing_gits", { path: "/repo" }]);
    expect(screen.getByRole("status").textContent).toContain("git commit is still running");

    fireEvent.click(screen.getByRole("button", { name: "Stop git commit" }));
    expect(bridge.calls).toContainEqual(["stop_writing_git", { id: 7 }]);
    bridge.finish();
    await act(async () => {
      await commit;
    });
    expect(screen.queryByRole("status")).toBeNull();
    const looks = bridge.calls.filter(([cmd]) => cmd === "list_silent_writing_gits").length;
    await act(() => vi.advanceTimersByTimeAsync(SILENT_GIT_LOOK_MS * 3));
    expect(bridge.calls.filter(([cmd]) => cmd === "list_silent_writing_gits")).toHaveLength(looks);
  });
});
