import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../repoStore";
import { freshRepoStore, type GitBackend } from "../testGitBackend";
import { CommitsPanel } from "./CommitsPanel";

let backend: GitBackend;
beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  backend.on("get_commit_files", () => []);
});
afterEach(cleanup);

const filesAskedFor = () => backend.calls.filter((c) => c.cmd === "get_commit_files").map((c) => c.args.commit);

describe("the history's first selection", () => {
  it("selects the first commit once its rows are on screen, not in the render that first shows them", async () => {
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const first = useRepoStore.getState().commits[0]!;
    render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    expect(useRepoStore.getState().selectedCommit).toBeNull();
    expect(filesAskedFor()).toEqual([]);
    await waitFor(() => expect(useRepoStore.getState().selectedCommit?.hash).toBe(first.hash));
    expect(filesAskedFor()).toEqual([first.hash]);
  });

  it("keeps a commit the user picked before that", async () => {
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const picked = useRepoStore.getState().commits[2]!;
    render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await act(() => useRepoStore.getState().selectCommit(picked));
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(useRepoStore.getState().selectedCommit?.hash).toBe(picked.hash);
    expect(filesAskedFor()).toEqual([picked.hash]);
  });
});
