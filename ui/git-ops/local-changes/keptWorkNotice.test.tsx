// An abort that kept work as a stash entry says so where it was started, after
// the operation's banner is gone: the entry's ref and commit and its files, a
// few named and the rest counted; an abort that kept nothing says nothing.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, NO_OPERATION, type GitBackend } from "../../git/testing/gitBackend";
import type { KeptWork, RepoState } from "../../git/types";
import { LocalChangesPanel } from "./LocalChangesPanel";

const NONE: RepoState = NO_OPERATION;

let backend: GitBackend;
let state: RepoState;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("get_repo_state", () => state);
  backend.on("list_merge_abort_would_drop", () => []);
});
afterEach(cleanup);

/** The repository with `operation` stopped; `abort` replies `reply` and ends the operation. */
const stopped = async (operation: Partial<RepoState>, abort: string, reply: KeptWork | null) => {
  state = { ...NONE, ...operation };
  backend.on(abort, () => {
    state = NONE;
    return reply;
  });
  await useRepoStore.getState().openRepoByPath("/r");
  render(<LocalChangesPanel />);
  await act(() => useRepoStore.getState().fetchRepoState());
};

const clickAbort = (label: string) =>
  act(async () => fireEvent.click(within(screen.getByTestId("operation-banner")).getByText(label)));

const kept = (files: string[]): KeptWork => ({ ref: "stash@{0}", hash: "9f3c2e1".padEnd(40, "a"), files });

describe("the notice of work an abort kept", () => {
  const aborts: [Partial<RepoState>, string, string][] = [
    [{ merge_in_progress: true }, "Abort Merge", "abort_merge"],
    [{ rebase_in_progress: true }, "Abort", "abort_rebase"],
    [{ am_in_progress: true }, "Abort Applying", "abort_am"],
    [{ cherry_pick_in_progress: true }, "Abort", "abort_cherry_pick"],
    [{ revert_in_progress: true }, "Abort Revert", "abort_revert"],
  ];
  const replies: [KeptWork | null, string | null][] = [
    [null, null],
    [kept(["a.txt", "new.txt"]), "stash entry stash@{0} (9f3c2e1): a.txt, new.txt"],
    [kept(["a", "b", "c", "d", "e"]), "stash entry stash@{0} (9f3c2e1): a, b, c and 2 more"],
  ];
  const cases = aborts.flatMap(([operation, button, command]) => replies.map(([reply, shown]) => ({ operation, button, command, reply, shown })));
  it.each(cases)("$command replying $reply.files: the notice says $shown", async ({ operation, button, command, reply, shown }) => {
    await stopped(operation, command, reply);
    await clickAbort(button);
    expect(backend.calls.some((c) => c.cmd === command)).toBe(true);
    // The banner is gone once the state is read again; the notice stays.
    expect(screen.queryByTestId("operation-banner")).toBeNull();
    if (shown === null) expect(screen.queryByTestId("kept-work-notice")).toBeNull();
    else {
      const notice = screen.getByTestId("kept-work-notice");
      expect(notice.textContent).toContain(shown);
      expect(notice.querySelector("[title]")!.getAttribute("title")).toBe([reply!.hash, ...reply!.files].join("\n"));
    }
  });

  it("goes when dismissed, and a later abort that kept nothing clears it", async () => {
    await stopped({ rebase_in_progress: true }, "abort_rebase", kept(["a.txt"]));
    await clickAbort("Abort");
    await act(async () => fireEvent.click(within(screen.getByTestId("kept-work-notice")).getByLabelText("Dismiss")));
    expect(screen.queryByTestId("kept-work-notice")).toBeNull();

    state = { ...NONE, rebase_in_progress: true };
    await act(() => useRepoStore.getState().fetchRepoState());
    await clickAbort("Abort");
    expect(screen.getByTestId("kept-work-notice")).toBeTruthy();
    backend.on("abort_rebase", () => null);
    state = { ...NONE, rebase_in_progress: true };
    await act(() => useRepoStore.getState().fetchRepoState());
    await clickAbort("Abort");
    expect(screen.queryByTestId("kept-work-notice")).toBeNull();
  });
});
