import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../repoStore";
import { freshRepoStore, graphCommits, type GitBackend } from "../testing/gitBackend";
import { CommitsPanel } from "./CommitsPanel";
import { LARGEST_WAITING_PAGE } from "./historyPageSize";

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
    const first = useRepoStore.getState().commits.at(0);
    render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    expect(useRepoStore.getState().selectedCommit).toBeNull();
    expect(filesAskedFor()).toEqual([]);
    await waitFor(() => expect(useRepoStore.getState().selectedCommit?.hash).toBe(first.hash));
    expect(filesAskedFor()).toEqual([first.hash]);
  });

  it("keeps a commit the user picked before that", async () => {
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const picked = useRepoStore.getState().commits.at(2);
    render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await act(() => useRepoStore.getState().selectCommit(picked));
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(useRepoStore.getState().selectedCommit?.hash).toBe(picked.hash);
    expect(filesAskedFor()).toEqual([picked.hash]);
  });
});

describe("paging ahead of the scroll position", () => {
  /** A history of `total` commits served in the pages the store asks for. */
  const serveHistory = (total: number) =>
    backend.on("get_commits_for_graph", (a) => {
      const skip = Number(a.skip ?? 0);
      return [graphCommits(Math.max(0, Math.min(Number(a.limit), total - skip)), skip), []];
    });
  const skipsAskedFor = () => backend.calls.filter((c) => c.cmd === "get_commits_for_graph").map((c) => c.args.skip);
  const limitsAskedFor = () => backend.calls.filter((c) => c.cmd === "get_commits_for_graph").map((c) => c.args.limit);
  /** The list's geometry: a window showing `visible` rows, scrolled to row `top` (or kept at the end). */
  const geometry = { top: 0, visible: 20, atEnd: false };
  const listOnly = (element: Element, list: number, other: number) => (element.hasAttribute("data-commit-list") ? list : other);
  beforeEach(() => {
    geometry.top = 0;
    geometry.atEnd = false;
    const proto = HTMLElement.prototype;
    vi.spyOn(proto, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
      return listOnly(this, geometry.visible * 28, 0);
    });
    // The list is as tall as the rows it holds: the loaded history, or the matches of a search.
    vi.spyOn(proto, "scrollHeight", "get").mockImplementation(function (this: HTMLElement) {
      const rows = this.querySelector<HTMLElement>("[data-list-length]")?.style.height ?? "";
      return listOnly(this, Number.parseFloat(rows) || 0, 0);
    });
    vi.spyOn(proto, "scrollTop", "get").mockImplementation(function (this: HTMLElement) {
      const top = geometry.atEnd ? Math.max(0, useRepoStore.getState().commits.length - geometry.visible) : geometry.top;
      return listOnly(this, top * 28, 0);
    });
  });
  afterEach(() => vi.restoreAllMocks());

  it("asks for pages until the rows below the visible ones reach the page-ahead, one at a time, and none past the end", async () => {
    serveHistory(1250);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    const list = view.container.querySelector("[data-commit-list]") as HTMLElement;
    geometry.top = 0;
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(skipsAskedFor()).toEqual([0]); // 480 rows below the visible ones: enough

    geometry.top = 300;
    await act(async () => list.dispatchEvent(new Event("scroll")));
    // 500 loaded, 180 below: pages follow each other until at least 300 rows are below.
    await waitFor(() => expect(skipsAskedFor()).toEqual([0, 500, 600]));
    expect(useRepoStore.getState().commits).toHaveLength(700);

    geometry.top = 650;
    await act(async () => list.dispatchEvent(new Event("scroll")));
    // 30 rows below, more than the list shows: pages of 100 until 300 are below again.
    await waitFor(() => expect(skipsAskedFor()).toEqual([0, 500, 600, 700, 800, 900]));
    expect(limitsAskedFor()).toEqual([500, 100, 100, 100, 100, 100]);

    geometry.top = 1000;
    await act(async () => list.dispatchEvent(new Event("scroll")));
    await waitFor(() => expect(useRepoStore.getState().hasMoreCommits).toBe(false));
    await act(() => new Promise((r) => setTimeout(r, 20)));
    // Past the end of the loaded rows: the user waits, and one page of four times the loaded history, at most the largest, brings the rest.
    expect(skipsAskedFor()).toEqual([0, 500, 600, 700, 800, 900, 1000]);
    expect(limitsAskedFor().at(-1)).toBe(LARGEST_WAITING_PAGE);
    expect(useRepoStore.getState().commits).toHaveLength(1250);
  });

  it("while the user waits at the end, pages grow with the loaded history up to the largest", async () => {
    serveHistory(30_000);
    geometry.atEnd = true;
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    // Holding End: each page that lengthens the list is followed by a scroll to its new end.
    const list = view.container.querySelector("[data-commit-list]") as HTMLElement;
    const holdEnd = useRepoStore.subscribe((state, before) => {
      if (state.commits.length !== before.commits.length) queueMicrotask(() => list.dispatchEvent(new Event("scroll")));
    });
    await waitFor(() => expect(useRepoStore.getState().hasMoreCommits).toBe(false));
    holdEnd();
    expect(limitsAskedFor()).toEqual([500, 2000, ...Array(14).fill(LARGEST_WAITING_PAGE)]);
    expect(skipsAskedFor().at(-1)).toBe(28_500);
    expect(useRepoStore.getState().commits).toHaveLength(30_000);
  });

  const typeSearch = async (container: HTMLElement, query: string) => {
    const search = container.querySelector("input[data-commit-search]") as HTMLInputElement;
    await act(async () => {
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      setValue.call(search, query);
      search.dispatchEvent(new Event("input", { bubbles: true }));
    });
  };

  it("a search whose matches fill the list reads no further than scrolling asks", async () => {
    serveHistory(2000);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await typeSearch(view.container, "c");
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(skipsAskedFor()).toEqual([0]);
  });

  it("a search with too few matches to fill the list reads further in, saying how much it searched, until the match shows", async () => {
    let release: () => void = () => {};
    backend.on("get_commits_for_graph", async (a) => {
      const skip = Number(a.skip ?? 0);
      if (skip > 0) await new Promise<void>((r) => (release = r));
      return [graphCommits(Math.max(0, Math.min(Number(a.limit), 3000 - skip)), skip), []];
    });
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await typeSearch(view.container, "c2999");
    await waitFor(() => expect(skipsAskedFor()).toEqual([0, 500]));
    expect(view.container.textContent).toContain("Searched 500 loaded commits; loading more");
    expect(view.container.textContent).not.toContain("No commits found");
    for (let round = 0; round < 10 && useRepoStore.getState().hasMoreCommits; round++) {
      await act(async () => release());
      await act(() => new Promise((r) => setTimeout(r, 20)));
    }
    await waitFor(() => expect(useRepoStore.getState().hasMoreCommits).toBe(false));
    expect(view.container.textContent).toContain("c2999");
    expect(view.container.textContent).not.toContain("loading more");
  });

  it("says no commits were found only once the whole history has been searched", async () => {
    serveHistory(1200);
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await typeSearch(view.container, "no such commit");
    await waitFor(() => expect(useRepoStore.getState().hasMoreCommits).toBe(false));
    await waitFor(() => expect(view.container.textContent).toContain("No commits found"));
    expect(useRepoStore.getState().commits).toHaveLength(1200);
  });
});

describe("a history that could not be read", () => {
  it("shows its error and no empty history under it", async () => {
    backend.on("get_commits_for_graph", () => {
      throw "fatal: bad object HEAD";
    });
    await act(() => useRepoStore.getState().openRepoByPath("/projects/alpha"));
    const view = render(<CommitsPanel isReviewCurtainOpen={false} onToggleReviewCurtain={() => {}} />);
    await waitFor(() => expect(view.container.querySelector("[role=alert]")?.textContent).toContain("bad object HEAD"));
    expect(view.container.textContent).not.toContain("No commits found");
  });
});
