import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { freshRepoStore, type GitBackend } from "../git/testing/gitBackend";
import { useRepoStore } from "../git/repoStore";
import { networkRemote } from "../git/networkRemote";
import type { Remotes } from "../git/types";
import { useSettingsStore } from "../settings/settingsStore";
import { MainWindow } from "./MainWindow";
import { resetStartupWork } from "./testing/freshStart";

let backend: GitBackend;

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  resetStartupWork();
  useSettingsStore.setState({ hasSeenWelcome: true, sidebarWidth: 240 });
});
afterEach(cleanup);

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

async function openWith(remotes: Remotes) {
  backend.on("list_remotes", () => remotes);
  render(<MainWindow />);
  await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
}

const sent = (cmd: string) => backend.calls.filter((c) => c.cmd === cmd).map((c) => c.args.remote);

describe("the remote the toolbar acts on", () => {
  it.each([
    ["no remote", { remotes: [], tracked: null }, "This repository has no remote", true],
    ["several, none tracked", { remotes: ["fork", "mirror"], tracked: null }, "The branch tracks no remote, and nothing says which of the repository's remotes to use", false],
  ])("%s: Fetch and Push are disabled and say why, and the actions send nothing to git", async (_, remotes, reason, pullToo) => {
    await openWith(remotes);
    for (const name of ["Fetch", "Push"]) {
      expect(button(name).disabled).toBe(true);
      expect(button(name).title).toBe(reason);
    }
    expect(button("Pull").disabled).toBe(pullToo);
    // The sidebar's menu reaches the same actions without the toolbar's buttons.
    await act(() => useRepoStore.getState().fetch());
    await act(() => useRepoStore.getState().push());
    expect([...sent("git_fetch"), ...sent("git_push")]).toEqual([]);
    expect(useRepoStore.getState().error).toBe(reason);
  });

  it.each([
    ["the only remote, not named origin", { remotes: ["upstream"], tracked: null }, "upstream"],
    ["the tracked one of two", { remotes: ["origin", "upstream"], tracked: "upstream" }, "upstream"],
    ["origin when several and none tracked", { remotes: ["fork", "origin"], tracked: null }, "origin"],
  ])("%s: Fetch and Push name it and send it to git", async (_, remotes, remote) => {
    await openWith(remotes);
    expect(button("Fetch").title).toBe(`Fetch from ${remote}`);
    expect(button("Push").title).toBe(`Push to ${remote}`);
    fireEvent.click(button("Fetch"));
    await act(async () => {});
    fireEvent.click(button("Push"));
    await act(async () => {});
    expect(sent("git_fetch")).toEqual([remote]);
    expect(sent("git_push")).toEqual([remote]);
  });

  it("a push that went through says so, naming branch and remote, until the next remote command; a failed one says nothing of success", async () => {
    await openWith({ remotes: ["origin", "upstream"], tracked: "upstream" });
    fireEvent.click(button("Push"));
    await act(async () => {});
    expect(screen.getByTestId("push-notice").textContent).toBe("Pushed main to upstream");
    fireEvent.click(button("Fetch"));
    await act(async () => {});
    expect(screen.queryByTestId("push-notice")).toBeNull();

    backend.on("git_push", () => {
      throw "! [rejected] main -> main (fetch first)";
    });
    fireEvent.click(button("Push"));
    await act(async () => {});
    expect(screen.queryByTestId("push-notice")).toBeNull();
    expect(useRepoStore.getState().error).toContain("rejected");
  });

  it("the first push of a branch without upstream names the remote it now tracks", async () => {
    const remotes: Remotes = { remotes: ["upstream"], tracked: null };
    await openWith(remotes);
    backend.on("git_push", () => {
      remotes.tracked = "upstream";
      return null;
    });
    fireEvent.click(button("Push"));
    await act(async () => {});
    expect(screen.getByTestId("push-notice").textContent).toBe("Pushed main to upstream");
  });
});

describe("choosing the remote, over generated sets of remotes", () => {
  // A small seeded generator: the same cases every run, many shapes.
  let seed = 0x2f6b;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
  const pool = ["origin", "upstream", "fork", "mirror", "origin2", "a/b"];

  it("never names a remote the repository lacks, takes the tracked one, and is undecided only without one to prefer", () => {
    for (let i = 0; i < 500; i++) {
      const names = pool.filter(() => next() < 0.4);
      const tracked = next() < 0.5 ? (names[Math.floor(next() * names.length)] ?? null) : null;
      const target = networkRemote({ remotes: names, tracked });
      if (target.kind === "remote") expect(names).toContain(target.name);
      if (tracked) expect(target).toEqual({ kind: "remote", name: tracked });
      if (names.length === 0) expect(target.kind).toBe("none");
      if (target.kind === "unchosen") expect(names.length > 1 && !names.includes("origin") && !tracked).toBe(true);
    }
    expect(networkRemote(null).kind).toBe("unknown");
  });
});
