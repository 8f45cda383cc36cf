import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { afterNextPaint } from "../lib/afterPaint";
import { REPO_STORE_NAME, useRepoStore } from "./repoStore";
import { repoStartState } from "./repoTypes";
import { freshRepoStore, graphCommits, repoInfo, type GitBackend } from "./testing/gitBackend";
import type { FileDiff, GraphCommit } from "./types";
import { resetSettingsStorage } from "../settings/testing/freshSettings";

const store = () => useRepoStore.getState();
/** Lets every reply in flight, and the work that waits for the next painted frame, run. */
const settle = () => afterNextPaint().then(() => new Promise((r) => setTimeout(r, 0)));
let backend: GitBackend;

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
});

function fileDiff(path: string): FileDiff {
  return { path, status: "modified", additions: 2, deletions: 1, hunks: [], old_path: null, is_binary: false };
}

describe("opening repositories", () => {
  it("keeps one entry per repository, whatever separators or trailing slash the path text has", async () => {
    await store().openRepoByPath("/projects/alpha");
    const first = store().repositories[0].lastOpened;
    await new Promise((r) => setTimeout(r, 5));
    await store().openRepoByPath("/projects/alpha");
    await store().openRepoByPath("/projects/alpha/");
    await store().openRepoByPath("\\projects\\alpha");
    expect(store().repositories).toHaveLength(1);
    expect(store().repositories[0].lastOpened).toBe(first);
    expect(store().currentRepo!.lastOpened.getTime()).toBeGreaterThan(first.getTime());
    await store().openRepoByPath("/projects/beta");
    expect(store().repositories.map((r) => r.name)).toEqual(["alpha", "beta"]);
    expect(store()).toMatchObject({ lastOpenedRepoPath: "/projects/beta", selectedBranch: "main", isLoading: false });
  });

  it("asks for the first history page with the open, once, then refreshes in order", async () => {
    await store().openRepoByPath("/projects/alpha");
    await settle();
    expect(backend.commandsCalled()).toEqual([
      "get_commits_for_graph", "get_branch_heads", "open_repository", "get_branches", "get_submodules",
      "get_working_dir_status", "list_stashes", "get_ahead_behind", "list_remotes", "get_branch_tracking", "list_tags",
      "get_repo_state", "lfs_status",
    ]);
  });

  it("asks again for the repository's own history when the opened folder lies inside it", async () => {
    backend.on("open_repository", () => repoInfo("/projects/alpha"));
    backend.on("get_commits_for_graph", (a) => [graphCommits(a.path === "/projects/alpha" ? 3 : 1), []]);
    await store().openRepoByPath("/projects/alpha/src");
    await settle();
    const asked = backend.calls.filter((c) => c.cmd === "get_commits_for_graph").map((c) => c.args.path);
    expect(asked).toEqual(["/projects/alpha/src", "/projects/alpha"]);
    expect(store().commits).toHaveLength(3);
  });

  it("ignores the reply and the failure of an open that a newer open overtook", async () => {
    const slowA = backend.holdNext("open_repository");
    const openingA = store().openRepoByPath("/projects/a");
    await store().openRepoByPath("/projects/b");
    slowA.resolve();
    await openingA;
    expect(store().currentRepo!.path).toBe("/projects/b");
    expect(store().repositories.map((r) => r.path)).toEqual(["/projects/b"]);

    const failingC = backend.holdNext("open_repository");
    const openingC = store().openRepoByPath("/projects/c");
    await store().openRepoByPath("/projects/b");
    failingC.reject("Not a valid git repository");
    await openingC;
    expect(store().error).toBeNull();
  });

  it("stores the back-end's own message when an open fails", async () => {
    backend.on("open_repository", () => {
      throw "Not a valid git repository";
    });
    await store().openRepoByPath("/nope");
    expect(store()).toMatchObject({ error: "Not a valid git repository", isLoading: false, currentRepo: null });
  });

  describe("a folder that is gone or holds no repository", () => {
    const moved = new Set<string>();
    beforeEach(() => {
      moved.clear();
      backend.on("open_repository", (a) => {
        if (moved.has(a.path as string)) throw "Not a valid git repository";
        return repoInfo(a.path as string);
      });
    });

    // A listed repository moved away, a handed folder without a repository, a handed file.
    it.each(["missing", "notRepository", "notFolder"] as const)("is said on its own entry (%s), and the open repository stays", async (state) => {
      backend.on("repository_folder_state", () => state);
      await store().openRepoByPath("/projects/alpha");
      await store().openRepoByPath("/projects/beta");
      moved.add("/projects/beta");
      await store().openRepoByPath("/projects/alpha");
      await store().openRepoByPath("/projects/beta");
      await store().openRepoByPath("/elsewhere/gamma");
      moved.add("/elsewhere/gamma");
      await store().openRepoByPath("/projects/alpha");
      await store().openRepoByPath("/elsewhere/gamma");
      expect(store()).toMatchObject({ error: null, isLoading: false, currentRepo: { path: "/projects/alpha" } });
      expect(store().repositories.map((r) => r.path)).toEqual(["/projects/alpha", "/projects/beta", "/elsewhere/gamma"]);
      expect(store().unreachableRepos).toEqual({ "/projects/beta": state, "/elsewhere/gamma": state });

      moved.add("/new/place");
      await store().openRepoByPath("/new/place");
      expect(store().repositories.at(-1)).toMatchObject({ id: "/new/place", name: "place", currentBranch: "" });
      expect(store().unreachableRepos["/new/place"]).toBe(state);
    });

    it("Locate… puts the chosen folder in the entry's place; Remove from List drops it", async () => {
      backend.on("repository_folder_state", () => "missing");
      await store().openRepoByPath("/projects/alpha");
      await store().openRepoByPath("/projects/beta");
      await store().openRepoByPath("/projects/delta");
      moved.add("/projects/beta");
      moved.add("/projects/delta");
      await store().openRepoByPath("/projects/beta");
      await store().openRepoByPath("/projects/delta");

      backend.on("plugin:dialog|open", () => "/moved/not-a-repo");
      moved.add("/moved/not-a-repo");
      await store().locateRepository("/projects/beta");
      expect(store().error).toBe("/moved/not-a-repo is not a git repository. Choose the folder that holds the repository.");
      expect(store().unreachableRepos["/projects/beta"]).toBe("missing");

      backend.on("plugin:dialog|open", () => "/moved/beta");
      await store().locateRepository("/projects/beta");
      expect(store().repositories.map((r) => r.path)).toEqual(["/projects/alpha", "/moved/beta", "/projects/delta"]);
      expect(store()).toMatchObject({ currentRepo: { id: "/moved/beta", name: "beta" }, lastOpenedRepoPath: "/moved/beta" });
      expect(store().unreachableRepos).toEqual({ "/projects/delta": "missing" });

      // Located where another entry already is: one entry stays.
      backend.on("plugin:dialog|open", () => "/projects/alpha");
      await store().locateRepository("/projects/delta");
      expect(store().repositories.map((r) => r.path)).toEqual(["/projects/alpha", "/moved/beta"]);
      expect(store().currentRepo!.path).toBe("/projects/alpha");

      moved.add("/moved/beta");
      await store().openRepoByPath("/moved/beta");
      store().removeRepository("/moved/beta");
      expect(store().repositories.map((r) => r.path)).toEqual(["/projects/alpha"]);
      expect(store().unreachableRepos).toEqual({});
    });

    it("a folder that opens again loses its mark", async () => {
      backend.on("repository_folder_state", () => "missing");
      await store().openRepoByPath("/projects/beta");
      moved.add("/projects/beta");
      await store().openRepoByPath("/projects/beta");
      expect(store().unreachableRepos).toEqual({ "/projects/beta": "missing" });
      moved.delete("/projects/beta");
      await store().openRepoByPath("/projects/beta");
      expect(store().unreachableRepos).toEqual({});
      expect(store().repositories).toHaveLength(1);
    });
  });

  it("drops a slow reply for repository A once the user switched to B", async () => {
    backend.on("get_branches", (a) => [{ name: `${a.path}-branch`, is_remote: false, is_current: true }]);
    await store().openRepoByPath("/projects/a");
    const slowBranches = backend.holdNext("get_branches");
    const slowStatus = backend.holdNext("get_working_dir_status");
    const refreshingA = Promise.all([store().fetchBranches(), store().fetchWorkingDirStatus()]);
    await store().openRepoByPath("/projects/b");
    slowBranches.resolve();
    slowStatus.reject("Failed in A");
    await refreshingA;
    expect(store().branches.map((b) => b.name)).toEqual(["/projects/b-branch"]);
    expect(store().error).toBeNull();
  });

  it("opens a submodule below the current repository and returns to the parent", async () => {
    await store().openRepoByPath("/projects/a");
    await store().openSubmodule("libs\\sub");
    expect(store().currentRepo).toMatchObject({ id: "/projects/a/libs/sub", parentRepoId: "/projects/a", submodulePath: "libs\\sub" });
    expect(store().lastOpenedRepoPath).toBe("/projects/a");
    await store().navigateToParent();
    expect(store().currentRepo!.path).toBe("/projects/a");
  });

  it("removing the current repository leaves its fields but no current repository", async () => {
    await store().openRepoByPath("/projects/a");
    store().removeRepository("/projects/a");
    expect(store().currentRepo).toBeNull();
    expect(store().commits).toHaveLength(3);
  });
});

describe("busy flag", () => {
  it("stays set while any busy action of the repository runs", async () => {
    await store().openRepoByPath("/projects/a");
    const slowCommit = backend.holdNext("create_commit");
    const committing = store().createCommit("one");
    const stashing = store().stash("two");
    await stashing;
    expect(store().isLoading).toBe(true);
    slowCommit.resolve({});
    await committing;
    expect(store().isLoading).toBe(false);
  });

  it("belongs to its repository: opening another one leaves its controls free, and coming back shows it again", async () => {
    await store().openRepoByPath("/projects/a");
    const slowCommit = backend.holdNext("create_commit");
    const committing = store().createCommit("one");
    expect(store().isLoading).toBe(true);
    await store().openRepoByPath("/projects/b");
    expect(store()).toMatchObject({ isLoading: false, isOpeningRepository: false });
    await store().openRepoByPath("/projects/a");
    expect(store().isLoading).toBe(true);
    slowCommit.resolve({});
    await committing;
    expect(store().isLoading).toBe(false);
  });

  it("is not set by reading the history, a file's diff or a network operation", async () => {
    await store().openRepoByPath("/projects/a");
    const slowPage = backend.holdNext("get_commits_for_graph");
    const slowDiff = backend.holdNext("get_local_file_diff_head");
    const slowFetch = backend.holdNext("git_fetch");
    const reading = store().fetchCommits();
    const selecting = store().selectLocalFile("a.txt");
    const fetching = store().fetch();
    expect(store()).toMatchObject({ isLoading: false, isLoadingCommits: true, isLoadingLocalDiff: true });
    expect(Object.values(store().networkOperations).map((o) => o.kind)).toEqual(["fetch"]);
    slowPage.resolve([graphCommits(3), []]);
    slowDiff.resolve({ diff: { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 } }, rest: null });
    slowFetch.resolve(null);
    await Promise.all([reading, selecting, fetching]);
    expect(store()).toMatchObject({ isLoadingCommits: false, isLoadingLocalDiff: false, networkOperations: {} });
  });
});

describe("history paging", () => {
  it("pages 500 then 100 at a time, dropping duplicates but counting them", async () => {
    backend.on("get_commits_for_graph", (a) =>
      a.skip === 0 ? [graphCommits(500), []] : [graphCommits(60, 495), []],
    );
    await store().openRepoByPath("/projects/a");
    expect(store()).toMatchObject({ rawCommitCount: 500, hasMoreCommits: true });
    await store().loadMoreCommits();
    const page = backend.calls.filter((c) => c.cmd === "get_commits_for_graph").pop()!;
    expect(page.args).toEqual({ path: "/projects/a", limit: 100, skip: 500 });
    expect(store().commits).toHaveLength(555);
    expect(store()).toMatchObject({ rawCommitCount: 560, hasMoreCommits: false });
    expect(new Set(store().commits.slice().map((c) => c.hash)).size).toBe(555);
  });

  it("drops commits a later page repeats from any earlier page, and after a reload from the reloaded list", async () => {
    // Each further page starts five commits before the previous one ended.
    backend.on("get_commits_for_graph", (a) => [graphCommits(a.limit as number, Math.max(0, (a.skip as number) - 5 * Math.ceil((a.skip as number) / 100))), []]);
    await store().openRepoByPath("/projects/a");
    for (let i = 0; i < 3; i++) await store().loadMoreCommits();
    const hashes = () => store().commits.slice().map((c) => c.hash);
    expect(new Set(hashes()).size).toBe(hashes().length);
    expect(store().rawCommitCount).toBe(800);

    backend.on("get_commits_for_graph", (a) => [graphCommits(a.limit as number, (a.skip as number) === 0 ? 10_000 : 10_000 + (a.skip as number) - 5), []]);
    await store().fetchCommits();
    expect(hashes()[0]).toBe((10_000).toString(16).padStart(40, "0"));
    await store().loadMoreCommits();
    expect(store().commits).toHaveLength(595);
    expect(new Set(hashes()).size).toBe(595);
  });

  it("drops a further page that a refresh or a switch overtook", async () => {
    backend.on("get_commits_for_graph", (a) => [graphCommits(a.skip === 0 ? 500 : 100, a.skip as number), []]);
    await store().openRepoByPath("/projects/a");
    let slow = backend.holdNext("get_commits_for_graph");
    let loading = store().loadMoreCommits();
    useRepoStore.setState({ rawCommitCount: 7 });
    slow.resolve();
    await loading;
    expect(store()).toMatchObject({ isLoadingMore: false, rawCommitCount: 7 });
    expect(store().commits).toHaveLength(500);

    useRepoStore.setState({ rawCommitCount: 500 });
    slow = backend.holdNext("get_commits_for_graph");
    loading = store().loadMoreCommits();
    await store().openRepoByPath("/projects/b");
    slow.resolve();
    await loading;
    expect(store().currentRepo!.path).toBe("/projects/b");
    expect(store().commits).toHaveLength(500);
  });

  it("asks for the next large page as one comes in, and takes it only for the same walk", async () => {
    const history = graphCommits(9000);
    backend.on("get_commits_for_graph", (a) => [history.slice(a.skip as number, (a.skip as number) + (a.limit as number)), []]);
    await store().openRepoByPath("/projects/a");
    const pages = () => backend.calls.filter((c) => c.cmd === "get_commits_for_graph").map((c) => [c.args.skip, c.args.limit]);

    // A usual page asks for nothing ahead.
    await store().loadMoreCommits();
    expect(pages()).toEqual([[0, 500], [500, 100]]);
    // A user waiting at the end asks for large pages: the next is asked for as each arrives,
    // and the next call takes it instead of asking again.
    await store().loadMoreCommits(2000);
    expect(pages().slice(2)).toEqual([[600, 2000], [2600, 2000]]);
    await store().loadMoreCommits(100);
    expect(pages().slice(4)).toEqual([[4600, 2000]]);
    expect(store()).toMatchObject({ rawCommitCount: 4600, hasMoreCommits: true });
    expect(store().commits.slice().map((c) => c.hash)).toEqual(history.slice(0, 4600).map((c) => c.sha));

    // A reload starts a new walk: the page asked ahead for the old one is not used.
    await store().fetchCommits();
    const asked = pages().length;
    await store().loadMoreCommits(100);
    expect(pages().slice(asked)).toEqual([[4600, 100]]);
    expect(store().commits.slice().map((c) => c.hash)).toEqual(history.slice(0, 4700).map((c) => c.sha));
  });

  /** Serves `history()` as git's walk: pages of commits and their ids. */
  const serveHistory = (history: () => GraphCommit[]) => {
    backend.on("get_commits_for_graph", (a) => [history().slice(a.skip as number, (a.skip as number) + (a.limit as number)), []]);
    backend.on("get_history_ids", (a) =>
      history().slice(a.skip as number, (a.skip as number) + (a.limit as number)).map((c) => c.sha),
    );
  };
  /** Loads the history until `count` commits are in the list. */
  const loadUntil = async (count: number) => {
    while (store().commits.length < count && store().hasMoreCommits) await store().loadMoreCommits(2000);
  };

  it("refreshes by reading the first page and the ids after it, however much is loaded, keeping the rows and the selection", async () => {
    const asked = async (loaded: number) => {
      let history = graphCommits(60_000);
      serveHistory(() => history);
      await store().openRepoByPath(`/projects/${loaded}`);
      await loadUntil(loaded);
      const count = store().commits.length;
      const picked = store().commits.at(count - 1);
      backend.on("get_commit_files", () => []);
      await store().selectCommit(picked);
      // A commit made outside, then a branch created: the walk gains a commit on top, then stays.
      history = [...graphCommits(1, 900_000), ...history];
      const before = backend.calls.length;
      await store().fetchCommits();
      await settle();
      await store().fetchCommits();
      await settle();
      const calls = backend.calls.slice(before);
      expect(store().commits.slice().map((c) => c.hash)).toEqual(history.slice(0, count + 1).map((c) => c.sha));
      expect(store()).toMatchObject({ rawCommitCount: count + 1, hasMoreCommits: true });
      expect(store().selectedCommit?.hash).toBe(picked.hash);
      const records = calls.filter((c) => c.cmd === "get_commits_for_graph").map((c) => c.args.limit as number);
      return { commands: calls.map((c) => c.cmd), records: records.reduce((a, b) => a + b, 0) };
    };
    const few = await asked(500);
    const many = await asked(40_000);
    expect(few.records).toBe(1000);
    expect(many.records).toBe(few.records);
    expect(many.commands).toEqual(["get_commits_for_graph", "get_branch_heads", "get_history_ids", "get_commits_for_graph", "get_branch_heads", "get_history_ids"]);
  });

  it("checks the kept rows only once the reads the user waits for after an operation are done", async () => {
    let history = graphCommits(3000);
    serveHistory(() => history);
    await store().openRepoByPath("/projects/a");
    await loadUntil(2000);
    await settle();
    const loaded = store().commits.length;
    history = [...graphCommits(1, 700_000), ...history];
    // The last read of creating a branch is held: the form stays open until it comes.
    const lastRead = backend.holdNext("get_repo_info");
    const since = backend.calls.length;
    const creating = store().createBranch("topic", undefined, true);
    for (let i = 0; i < 20 && !backend.commandsCalled(since).includes("get_repo_info"); i++) await settle();
    const beforeIt = backend.commandsCalled(since);
    expect(beforeIt).toContain("get_branch_tracking");
    expect(beforeIt).not.toContain("get_history_ids");
    lastRead.resolve();
    await creating;
    await settle();
    expect(backend.commandsCalled(since)).toContain("get_history_ids");
    expect(store().commits.slice().map((c) => c.hash)).toEqual(history.slice(0, store().commits.length).map((c) => c.sha));
    expect(store().commits.length).toBe(loaded + 1);
  });

  it("keeps of the loaded rows exactly those the new walk still holds in their places, whatever changed in the history", async () => {
    // A small generator of history changes: commits added on top or deep down, a range
    // removed (a branch deleted, a reset), a range rewritten (a rebase), two commits
    // swapped, or nothing; each checked from several depths of loading.
    let seed = 62;
    const random = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed % n;
    };
    let fresh = 1_000_000;
    const changes: ((h: GraphCommit[]) => GraphCommit[])[] = [
      (h) => h,
      (h) => [...graphCommits(1 + random(3), (fresh += 10)), ...h],
      (h) => {
        const at = random(h.length);
        return [...h.slice(0, at), ...graphCommits(1 + random(5), (fresh += 10)), ...h.slice(at)];
      },
      (h) => {
        const at = random(h.length);
        return [...h.slice(0, at), ...h.slice(at + 1 + random(50))];
      },
      (h) => {
        const at = random(h.length);
        const length = 1 + random(40);
        return [...h.slice(0, at), ...graphCommits(length, (fresh += 100)), ...h.slice(at + length)];
      },
      (h) => {
        const [a, b] = [random(h.length), random(h.length)];
        const next = [...h];
        [next[a], next[b]] = [next[b], next[a]];
        return next;
      },
    ];
    for (let round = 0; round < 60; round++) {
      let history = graphCommits(400 + random(3000), round * 10_000);
      serveHistory(() => history);
      await store().openRepoByPath(`/projects/r${round}`);
      await loadUntil(random(history.length + 200));
      const loaded = store().commits.length;
      history = changes[round % changes.length](history);
      await store().fetchCommits();
      // Half the rounds page further in while the kept rows are still being checked.
      if (round % 2 === 1) await store().loadMoreCommits();
      await settle();
      const shown = store().commits.slice().map((c) => c.hash);
      const case_ = `round ${round}, ${loaded} loaded of ${history.length}`;
      expect(shown, case_).toEqual(history.slice(0, shown.length).map((c) => c.sha));
      expect(store().rawCommitCount, case_).toBe(shown.length);
      expect(store().hasMoreCommits, case_).toBe(shown.length < history.length);
      expect(shown.length, case_).toBeGreaterThanOrEqual(Math.min(500, history.length));
      // The rest comes in as the user scrolls, in the new walk's order.
      await loadUntil(history.length);
      expect(store().commits.slice().map((c) => c.hash), case_).toEqual(history.map((c) => c.sha));
    }
  });

  it("drops the kept rows when git cannot say which commits stand there, and a page from the walk a refresh ended", async () => {
    let history = graphCommits(3000);
    serveHistory(() => history);
    await store().openRepoByPath("/projects/a");
    await loadUntil(2000);
    history = [...graphCommits(1, 700_000), ...history];
    backend.on("get_history_ids", () => {
      throw "Git log failed: boom";
    });
    await store().fetchCommits();
    await settle();
    expect(store()).toMatchObject({ rawCommitCount: 500, hasMoreCommits: true, error: null });
    expect(store().commits).toHaveLength(500);

    // A page asked for before the refresh belongs to the walk the refresh replaced.
    serveHistory(() => history);
    const slow = backend.holdNext("get_commits_for_graph");
    const paging = store().loadMoreCommits();
    history = [...graphCommits(1, 800_000), ...history];
    const refreshing = store().fetchCommits();
    slow.resolve();
    await Promise.all([paging, refreshing]);
    await settle();
    expect(store().commits.slice().map((c) => c.hash)).toEqual(history.slice(0, store().commits.length).map((c) => c.sha));
  });

  it("pages the history in to a clicked branch whose commit is not loaded, with its name shown meanwhile", async () => {
    const history = graphCommits(2600);
    const deep = history[2400].sha;
    backend.on("get_commits_for_graph", (a) => [history.slice(a.skip as number, (a.skip as number) + (a.limit as number)), []]);
    backend.on("get_branch_heads", () => ({ [deep]: ["old-release"], [history[3].sha]: ["tag:v1"] }));
    await store().openRepoByPath("/projects/a");
    const paging = store().focusCommitByRef("old-release");
    expect(store()).toMatchObject({ pagingToRef: "old-release", focusCommitHash: deep });
    await paging;
    expect(store().commits.slice().some((c) => c.hash === deep)).toBe(true);
    expect(store()).toMatchObject({ pagingToRef: null, focusCommitHash: deep });
    const pages = backend.calls.filter((c) => c.cmd === "get_commits_for_graph").slice(1).map((c) => [c.args.skip, c.args.limit]);
    // Two pages reach the branch; the third was asked for ahead as the second came in.
    expect(pages).toEqual([[500, 1000], [1500, 1000], [2500, 1000]]);

    // A loaded tag needs no paging; a name the history lacks is said so, not ignored.
    await store().focusCommitByRef("v1");
    expect(store()).toMatchObject({ pagingToRef: null, focusCommitHash: history[3].sha });
    backend.on("get_branch_heads", () => ({ ["f".repeat(40)]: ["gone"] }));
    await store().fetchCommits();
    await store().focusCommitByRef("gone");
    expect(store()).toMatchObject({ pagingToRef: null, focusCommitHash: null });
    expect(store().error).toContain("gone");
  });

  it("keeps the newest first page when an older request answers last", async () => {
    await store().openRepoByPath("/projects/a");
    const older = backend.holdNext("get_commits_for_graph");
    const stale = store().fetchCommits();
    backend.on("get_commits_for_graph", () => [graphCommits(2, 100), []]);
    await store().fetchCommits();
    older.resolve([graphCommits(5), []]);
    await stale;
    expect(store().commits.slice().map((c) => c.message)).toEqual(["c100", "c101"]);
  });

  it("maps graph records into history rows", async () => {
    await store().openRepoByPath("/projects/a");
    expect(store().commits.at(0)).toEqual({
      hash: "0".repeat(40), shortHash: "0000000", message: "c0", author: "A", authorEmail: "",
      date: "2024-01-01T00:00:00+00:00", parents: [],
    });
  });
});

describe("commit selection and the file-diff cache", () => {
  const commit = (hash: string, parents: string[] = ["p"]) => ({
    hash, shortHash: hash.slice(0, 7), message: "m", author: "A", authorEmail: "", date: "d", parents,
  });

  beforeEach(async () => {
    backend.on("get_file_diff_head", (a) => ({ diff: fileDiff(a.filePath as string), rest: null }));
    await store().openRepoByPath("/projects/a");
  });

  it("shows the first file that is not binary, and nothing when every file is binary", async () => {
    backend.on("get_commit_files", () => [
      { path: "img.png", status: "A", additions: 0, deletions: 0, is_binary: true },
      { path: "b.txt", status: "M", additions: 2, deletions: 1, is_binary: false },
    ]);
    await store().selectCommit(commit("c1"));
    expect(store().selectedDiffFile).toBe("b.txt");
    expect(store().currentDiff!.stats).toEqual({ files_changed: 1, insertions: 2, deletions: 1 });

    backend.on("get_commit_files", () => [{ path: "img.png", status: "A", additions: 0, deletions: 0, is_binary: true }]);
    await store().selectCommit(commit("c2"));
    expect(store()).toMatchObject({ currentDiff: null, selectedDiffFile: null, isLoadingFiles: false });
  });

  it("asks for a file whose name is not UTF-8 by its byte form, and shows and keys it by its name", async () => {
    const shown = "caf\ufffd.txt";
    backend.on("get_commit_files", () => [
      { path: shown, status: "M", additions: 1, deletions: 0, is_binary: false, raw_path: "\u0000caf%E9.txt" },
    ]);
    await store().selectCommit(commit("c3"));
    expect(backend.calls.filter((c) => c.cmd === "get_file_diff_head").map((c) => c.args.filePath)).toEqual(["\u0000caf%E9.txt"]);
    expect(store().selectedDiffFile).toBe(shown);
    expect(store().commitFiles[0].raw_path).toBe("\u0000caf%E9.txt");
  });

  it("evicts the oldest of 51 entries, even one read a moment ago", async () => {
    for (let i = 0; i < 50; i++) await store().fetchFileDiff("h", `f${i}`, false);
    await store().fetchFileDiff("h", "f0", false);
    await store().fetchFileDiff("h", "f50", false);
    const keys = [...store().fileDiffCache.keys()];
    expect(keys).toHaveLength(50);
    expect(keys[0]).toBe("h:f1");
    expect(keys).not.toContain("h:f0");
    expect(backend.calls.filter((c) => c.cmd === "get_file_diff_head")).toHaveLength(51);
  });

  it("keeps every reply of overlapping requests in the cache", async () => {
    const slowA = backend.holdNext("get_file_diff_head");
    const slowB = backend.holdNext("get_file_diff_head");
    const a = store().fetchFileDiff("h", "a.txt", false);
    const b = store().fetchFileDiff("h", "b.txt", false);
    slowA.resolve();
    slowB.resolve();
    await Promise.all([a, b]);
    expect([...store().fileDiffCache.keys()].sort()).toEqual(["h:a.txt", "h:b.txt"]);
    expect(store().currentDiff!.files[0].path).toBe("b.txt");
    expect(store().isLoadingFileDiff).toBe(false);
  });

  it("shows a long diff's first part at once and then the whole diff, its parts in order across hunks", async () => {
    const line = (n: number) => ({ line_type: "add" as const, content: `l${n}`, old_line_no: null, new_line_no: n });
    const lines = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => line(from + i));
    const hunk = (start: number, count: number, given: number) => ({ old_start: 0, old_lines: 0, new_start: start, new_lines: count, lines: lines(start, start + given) });
    // Two hunks of 6,000 and 30,000 lines: the head holds 5,000 of the first.
    backend.on("get_file_diff_head", (a) =>
      a.filePath === "long.txt"
        ? {
            diff: { ...fileDiff(a.filePath), hunks: [hunk(0, 6000, a.lineLimit as number), hunk(6000, 30000, 0)] },
            rest: { token: "t1", lines: 36000 - (a.lineLimit as number) },
          }
        : { diff: fileDiff(a.filePath as string), rest: null },
    );
    const whole = [...lines(0, 6000), ...lines(6000, 36000)];
    backend.on("get_file_diff_lines", (a) => {
      const from = a.skip as number;
      const to = Math.min(36000, from + (a.limit as number));
      const pieces = [];
      if (from < 6000) pieces.push({ hunk: 0, lines: whole.slice(from, Math.min(6000, to)) });
      if (to > 6000) pieces.push({ hunk: 1, lines: whole.slice(Math.max(6000, from), to) });
      return { hunks: pieces };
    });
    const shownLines: number[] = [];
    const stop = useRepoStore.subscribe((s) => {
      const n = s.currentDiff?.files[0].hunks.reduce((sum, h) => sum + h.lines.length, 0);
      if (n !== undefined && shownLines.at(-1) !== n) shownLines.push(n);
    });
    await store().fetchFileDiff("h", "long.txt", false);
    stop();
    expect(shownLines).toEqual([5000, 36000]);
    const shown = store().currentDiff!.files[0];
    expect(shown.hunks.map((h) => h.lines.length)).toEqual([6000, 30000]);
    expect(shown.hunks.flatMap((h) => h.lines).every((l, i) => l.new_line_no === i)).toBe(true);
    expect(store().fileDiffCache.get("h:long.txt")).toBe(shown);

    // Moving on to another file ends the reading: no further part is asked for, nothing is cached.
    const partsAsked = () => backend.calls.filter((c) => c.cmd === "get_file_diff_lines").length;
    const before = partsAsked();
    const held = backend.holdNext("get_file_diff_lines");
    const reading = store().fetchFileDiff("h2", "long.txt", false);
    await vi.waitFor(() => expect(partsAsked()).toBe(before + 1));
    await store().fetchFileDiff("h", "other.txt", false);
    held.resolve();
    await reading;
    expect(partsAsked()).toBe(before + 1);
    expect(store().fileDiffCache.has("h2:long.txt")).toBe(false);
    expect(store().currentDiff!.files[0].path).toBe("other.txt");
  });

  it("is emptied when the repository changes", async () => {
    await store().fetchFileDiff("h", "a.txt", false);
    await store().openRepoByPath("/projects/b");
    expect(store().fileDiffCache.size).toBe(0);
  });
});

describe("working tree scan and refs", () => {
  it("does not scan when only untracked files exist", async () => {
    backend.on("get_working_dir_status", () => ({ staged: [], unstaged: [], untracked: ["new.txt"] }));
    await store().openRepoByPath("/projects/a");
    await settle();
    expect(backend.commandsCalled()).not.toContain("get_local_changes_diff");
    expect(store().secretFindings).toEqual([]);
  });

  it("finds a commit by a branch, remote or tag label, in the order of the heads", async () => {
    useRepoStore.setState({ branchHeads: { aaa: ["main", "remote:origin/dev"], bbb: ["tag:dev", "HEAD"] } });
    store().focusCommitByRef("origin/dev");
    expect(store()).toMatchObject({ focusCommitHash: "aaa", mainPanelTab: "commits", selectedBranch: "origin/dev" });
    store().focusCommitByRef("dev");
    expect(store().focusCommitHash).toBe("bbb");
    store().focusCommitByRef("gone");
    expect(store().focusCommitHash).toBeNull();
  });
});

describe("persisted document", () => {
  it("holds only the repositories and the last path, as version 0", async () => {
    await store().openRepoByPath("/projects/a");
    await settle();
    const doc = JSON.parse(localStorage.getItem(REPO_STORE_NAME)!);
    expect(doc.version).toBe(0);
    expect(Object.keys(doc.state)).toEqual(["repositories", "lastOpenedRepoPath"]);
    expect(Object.keys(doc.state.repositories[0])).toEqual([
      "id", "name", "path", "currentBranch", "isDirty", "lastOpened", "parentRepoId", "submodulePath",
    ]);
    expect(doc.state.repositories[0].lastOpened).toMatch(/^\d{4}-\d\d-\d\dT.*Z$/);
  });

  it("is written when a repository opens, not for every history page", async () => {
    backend.on("get_commits_for_graph", (a) => [graphCommits(a.skip === 0 ? 500 : 100, a.skip as number), []]);
    await store().openRepoByPath("/projects/a");
    await settle();
    const writes = () => backend.calls.filter((c) => c.cmd === "write_settings_file" && c.args.storeName === REPO_STORE_NAME);
    const afterOpening = writes().length;
    expect(afterOpening).toBeGreaterThan(0);
    for (let i = 0; i < 5; i++) await store().loadMoreCommits();
    await settle();
    expect(store().rawCommitCount).toBe(1000);
    expect(writes()).toHaveLength(afterOpening);

    await store().openRepoByPath("/projects/b");
    await settle();
    expect(writes().length).toBeGreaterThan(afterOpening);
    expect(JSON.parse(writes().at(-1)!.args.content as string).state.lastOpenedRepoPath).toBe("/projects/b");
  });

  it("revives dates on load and ignores a document of another version", async () => {
    const entry = { ...repoInfo("/projects/a"), id: "/projects/a", currentBranch: "main", isDirty: false,
      lastOpened: "2024-05-01T10:00:00.000Z", parentRepoId: null, submodulePath: null };
    backend.on("read_settings_file", () =>
      JSON.stringify({ state: { repositories: [entry], lastOpenedRepoPath: "/projects/a" }, version: 0 }));
    resetSettingsStorage();
    await useRepoStore.persist.rehydrate();
    expect(store().repositories[0].lastOpened).toBeInstanceOf(Date);
    expect(store().repositories[0].lastOpened.toISOString()).toBe("2024-05-01T10:00:00.000Z");
    await store().restoreLastRepo();
    expect(store().currentRepo!.path).toBe("/projects/a");

    useRepoStore.setState(repoStartState());
    backend.on("read_settings_file", () =>
      JSON.stringify({ state: { repositories: [entry], lastOpenedRepoPath: "/projects/a" }, version: 3 }));
    vi.spyOn(console, "error").mockImplementation(() => {});
    await useRepoStore.persist.rehydrate();
    expect(store().repositories).toEqual([]);
  });
});

describe("the window gaining focus", () => {
  it("reads the status, the operation state and the current branch again, once at a time", async () => {
    const { installFocusRefresh } = await import("./focusRefresh");
    await store().openRepoByPath("/projects/a");
    const stop = installFocusRefresh(window);
    backend.on("get_working_dir_status", () => ({ staged: [], unstaged: [], untracked: ["made elsewhere.txt"], conflicted: [] }));
    const mark = backend.calls.length;
    window.dispatchEvent(new Event("focus"));
    window.dispatchEvent(new Event("focus"));
    await vi.waitFor(() => expect(store().workingDirStatus?.untracked).toEqual(["made elsewhere.txt"]));
    await vi.waitFor(() => expect(backend.commandsCalled(mark)).toContain("get_repo_info"));
    // The second focus came while the first refresh ran: one more read after it, never beside it.
    await vi.waitFor(() => expect(backend.commandsCalled(mark).filter((c) => c === "get_working_dir_status")).toHaveLength(2));
    await new Promise((r) => setTimeout(r, 20));
    expect(backend.commandsCalled(mark).filter((c) => c === "get_working_dir_status")).toHaveLength(2);
    expect(backend.commandsCalled(mark)).toContain("get_repo_state");
    stop();
  });

  it("reads the history's first page again when a commit made outside moved a ref, and the list's changes dots", async () => {
    const { refreshOnFocus } = await import("./focusRefresh");
    backend.on("get_repo_info", (a) => ({ path: a.path, name: "x", current_branch: "main", is_dirty: false }));
    await store().openRepoByPath("/projects/b");
    await store().openRepoByPath("/projects/a");
    useRepoStore.setState({ repositories: store().repositories.map((r) => ({ ...r, isDirty: true })) });
    backend.on("get_branch_heads", () => ({ aaaa: ["main", "HEAD"] }));
    await store().fetchCommits();
    let mark = backend.calls.length;
    await refreshOnFocus();
    expect(backend.commandsCalled(mark)).not.toContain("get_commits_for_graph");
    expect(store().repositories.every((r) => !r.isDirty)).toBe(true);
    backend.on("get_branch_heads", () => ({ bbbb: ["HEAD", "main"] }));
    mark = backend.calls.length;
    await refreshOnFocus();
    expect(backend.commandsCalled(mark)).toContain("get_commits_for_graph");
    expect(store().branchHeads).toEqual({ bbbb: ["HEAD", "main"] });
  });
});
