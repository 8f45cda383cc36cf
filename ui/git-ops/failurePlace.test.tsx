// A failure is shown once, in the view whose action failed, and the next
// success clears it: checked over every operation of the table of changes.
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { LocalChangesPanel } from "./local-changes/LocalChangesPanel";
import { Sidebar } from "./sidebar/Sidebar";
import { CommitsPanel } from "../git/history/CommitsPanel";
import { OPERATION_PLACE, type FailurePlace } from "../git/failurePlace";
import { OPERATION_CHANGES, type ChangingOperation } from "../git/repoChanges";
import { RUN } from "../git/operationRuns";
import { useRepoStore } from "../git/repoStore";
import { freshRepoStore, type GitBackend } from "../git/testing/gitBackend";

const settle = () => act(() => new Promise((r) => setTimeout(r, 0)));
/** The views that show the store's failure; a "caller" failure is handed to the dialog that ran the action. */
const PLACES: Record<Exclude<FailurePlace, "caller">, string> = { header: "sidebar-error", localChanges: "local-error", history: "history-error" };
const placesShowing = (text: string) =>
  (Object.keys(PLACES) as (keyof typeof PLACES)[]).filter((place) => screen.queryByTestId(PLACES[place])?.textContent?.includes(text));
const shownAt = (place: FailurePlace) => (place === "caller" ? [] : [place]);
/** Commands that reply the commit they removed, for the notice that offers it back. */
const HASH_REPLIES = ["drop_stash", "delete_branch", "delete_tag", "reset_to_commit", "delete_remote_branch"];

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  for (const command of HASH_REPLIES) backend.on(command, () => "f".repeat(40));
  render(
    <>
      <Sidebar width={240} />
      <LocalChangesPanel />
      <CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />
    </>,
  );
  await act(() => useRepoStore.getState().openRepoByPath("/projects/a"));
  await settle();
});
afterEach(cleanup);

describe("where a failure shows", () => {
  it("has a place for every operation", () => {
    expect(Object.keys(OPERATION_PLACE).sort()).toEqual(Object.keys(OPERATION_CHANGES).sort());
  });

  it.each(Object.keys(OPERATION_CHANGES) as ChangingOperation[])("%s's failure shows once, at its place, until the next success", async (name) => {
    let mark = backend.calls.length;
    await act(() => RUN[name]().catch(() => {}));
    await settle();
    const command = backend.calls[mark].cmd;
    const refusal = `refused ${name}`;
    backend.on(command, () => {
      throw refusal;
    });
    mark = backend.calls.length;
    await act(() => RUN[name]().catch(() => {}));
    await settle();
    expect(backend.calls[mark].cmd).toBe(command);
    expect(placesShowing(refusal)).toEqual(shownAt(OPERATION_PLACE[name]));

    backend.on(command, () => (HASH_REPLIES.includes(command) ? "f".repeat(40) : null));
    await act(() => RUN[name]().catch(() => {}));
    await settle();
    expect(placesShowing(refusal)).toEqual([]);
    expect(useRepoStore.getState().error).toBeNull();
  });

  it.each([
    ["a history that cannot be read", "get_commits_for_graph", () => useRepoStore.getState().fetchCommits(), "history"],
    ["a status that cannot be read", "get_working_dir_status", () => useRepoStore.getState().fetchWorkingDirStatus(), "localChanges"],
    ["tags that cannot be read", "list_tags", () => useRepoStore.getState().fetchTags(), "header"],
    ["a commit's files that cannot be read", "get_commit_files", () => useRepoStore.getState().selectCommit(useRepoStore.getState().commits.at(0)), "history"],
    ["a changed file that cannot be read", "get_file_with_changes_head", () => useRepoStore.getState().selectLocalFile("a.txt", "unstaged"), "localChanges"],
  ] as const)("%s says so once, where that list is shown", async (_, command, read, place) => {
    backend.on(command, () => {
      throw "unreadable";
    });
    await act(() => read());
    await settle();
    expect(placesShowing("unreadable")).toEqual(shownAt(place));
  });
});
