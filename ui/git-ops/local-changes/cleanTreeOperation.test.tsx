// An operation git still has in progress over a working tree resolved back to
// HEAD, and failures over a clean tree: the banner, the error strip and (for a
// merge) the commit box stay; a failure the back-end marks is worded for the user.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import i18next from "i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { freshRepoStore, repoInfo, type GitBackend } from "../../git/testing/gitBackend";
import type { RepoState } from "../../git/types";
import { useCommitDrafts } from "./commitDrafts";
import { LocalChangesPanel } from "./LocalChangesPanel";
import { shownFailure } from "../shownFailure";

const NONE: RepoState = {
  merge_in_progress: false,
  rebase_in_progress: false,
  cherry_pick_in_progress: false,
  revert_in_progress: false,
  is_detached_head: false,
};
const CLEAN = { staged: [], unstaged: [], untracked: [], conflicted: [] };

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  useCommitDrafts.setState({ drafts: {} });
});
afterEach(async () => {
  cleanup();
  await i18next.changeLanguage("en");
});

const showClean = (operation: Partial<RepoState>, error: string | null = null) => {
  useRepoStore.setState({
    currentRepo: { ...repoInfo("/r"), currentBranch: "main", isDirty: false } as never,
    workingDirStatus: CLEAN,
    repoOperationState: { ...NONE, ...operation },
    error,
    errorPlace: "localChanges",
  });
  return render(<LocalChangesPanel />);
};

describe("a clean tree", () => {
  it("keeps a merge's banner and offers the commit that concludes it", async () => {
    backend.on("create_commit", () => ({ hash: "m", short_hash: "m", message: "Merge", author: "", author_email: "", date: "", parents: ["a", "b"] }));
    showClean({ merge_in_progress: true });
    expect(screen.getByText("Your working directory is clean")).toBeTruthy();
    expect(within(screen.getByTestId("operation-banner")).getByText("Abort Merge")).toBeTruthy();
    expect(screen.getByTestId("commit-staged-count").textContent).toBe("Nothing staged: committing concludes the merge");
    const button = screen.getByTestId("commit-button") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.change(screen.getByTestId("commit-summary"), { target: { value: "Merge feature" } });
    expect(button.disabled).toBe(false);
    await act(async () => fireEvent.click(button));
    expect(backend.calls.find((c) => c.cmd === "create_commit")?.args).toEqual({ path: "/r", message: "Merge feature" });
  });

  it("names the resolutions Abort Merge throws away before it runs, and passes the files it named", async () => {
    for (const drops of [[], ["src/resolved.cpp", "Content/Hero.uasset"]]) {
      backend.on("list_merge_abort_would_drop", () => drops);
      backend.on("abort_merge", () => null);
      const view = showClean({ merge_in_progress: true });
      await act(async () => fireEvent.click(within(screen.getByTestId("operation-banner")).getByText("Abort Merge")));
      if (drops.length > 0) {
        expect(backend.calls.some((c) => c.cmd === "abort_merge")).toBe(false);
        expect(screen.getByText("Abort the merge?")).toBeTruthy();
        expect([...screen.getByTestId("abort-merge-drops").querySelectorAll("li")].map((li) => li.textContent)).toEqual(drops);
        const dialog = screen.getByRole("dialog");
        await act(async () => fireEvent.click(within(dialog).getByText("Abort Merge")));
      }
      expect(backend.calls.filter((c) => c.cmd === "abort_merge").map((c) => c.args)).toEqual([{ path: "/r", dropping: drops }]);
      expect(screen.queryByTestId("abort-merge-drops")).toBeNull();
      view.unmount();
      backend.calls.length = 0;
    }
  });

  it("keeps a cherry-pick's Continue and Abort, without a commit box", () => {
    showClean({ cherry_pick_in_progress: true });
    const banner = screen.getByTestId("operation-banner");
    expect(within(banner).getByText("Continue")).toBeTruthy();
    expect(within(banner).getByText("Abort")).toBeTruthy();
    expect(screen.queryByTestId("commit-box")).toBeNull();
  });

  it("shows a failure, and with nothing in progress only the placeholder besides", () => {
    showClean({}, "The fetch was stopped: the remote sent nothing for 60 seconds.");
    expect(screen.getByTestId("local-error").textContent).toContain("the remote sent nothing for 60 seconds.");
    expect(screen.queryByTestId("operation-banner")).toBeNull();
    expect(screen.queryByTestId("commit-box")).toBeNull();
    fireEvent.click(screen.getByTitle("Dismiss error"));
    expect(useRepoStore.getState().error).toBeNull();
    expect(screen.queryByTestId("local-error")).toBeNull();
  });

  it("shows a failure before any status could be read", () => {
    useRepoStore.setState({ workingDirStatus: null, error: "Failed to fetch working directory status", errorPlace: "localChanges" });
    render(<LocalChangesPanel />);
    expect(screen.getByTestId("local-error").textContent).toContain("Failed to fetch working directory status");
    expect(screen.getByText("Make changes to your files to see them here")).toBeTruthy();
  });
});

describe("a commit without a git identity", () => {
  const gitText = "Author identity unknown\n\n*** Please tell me who you are.\n\nfatal: no email was given and auto-detection is disabled";

  it("is one sentence in the user's language naming user.name and user.email, with git's text behind details", async () => {
    await i18next.changeLanguage("de");
    const failure = shownFailure(`IDENTITY_UNKNOWN: ${gitText}`, i18next.t.bind(i18next));
    expect(failure.summary).toContain("user.name");
    expect(failure.summary).toContain("user.email");
    expect(failure.summary).toMatch(/^Git braucht/);
    expect(failure.details).toBe(gitText);

    showClean({}, `IDENTITY_UNKNOWN: ${gitText}`);
    expect(screen.getByTestId("local-error-summary").textContent).toBe(failure.summary);
    const details = screen.getByTestId("local-error-details") as HTMLDetailsElement;
    expect(details.open).toBe(false);
    expect(within(details).getByText("Meldung von Git")).toBeTruthy();
    expect(details.querySelector("pre")?.textContent).toBe(gitText);
  });

  it("leaves every other failure as git worded it", () => {
    expect(shownFailure("error: pathspec 'x' did not match", i18next.t.bind(i18next))).toEqual({
      summary: "error: pathspec 'x' did not match",
      details: null,
    });
  });
});
