import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import i18n from "../i18n";
import de from "../i18n/locales/de.json";
import { useRepoStore } from "./repoStore";
import { freshRepoStore, type GitBackend } from "./testing/gitBackend";

const store = () => useRepoStore.getState();
let backend: GitBackend;

const sinceMark = (mark: number) => backend.commandsCalled(mark);

beforeEach(async () => {
  backend = await freshRepoStore(invokeMock);
  await store().openRepoByPath("/projects/a");
  await new Promise((r) => setTimeout(r, 0));
});

describe("failures", () => {
  it("stands until the next operation succeeds, of whatever kind", async () => {
    const failing = (cmd: string) =>
      backend.on(cmd, () => {
        throw `${cmd} refused`;
      });
    const succeeding = (cmd: string) => backend.on(cmd, () => null);
    const cases: [string, () => Promise<unknown>][] = [
      ["stage_file", () => store().stageFile("a.txt")],
      ["checkout_branch", () => store().checkoutBranch("topic", true).catch(() => {})],
      ["git_fetch", () => store().fetch()],
      ["create_tag", () => store().createTag("v1", "a".repeat(40)).catch(() => {})],
    ];
    for (const [failedCmd, fail] of cases) {
      for (const [okCmd, succeed] of cases) {
        failing(failedCmd);
        await fail();
        expect(store().error, `${failedCmd} fails`).toBe(`${failedCmd} refused`);
        succeeding(failedCmd);
        succeeding(okCmd);
        await succeed();
        expect(store().error, `${failedCmd}, then ${okCmd} succeeds`).toBeNull();
      }
    }
  });

  it("a merge stopped by a conflict shows the operation, stores the message and hands it to the caller", async () => {
    const conflict = "CONFLICT: Automatic merge failed; fix conflicts and then commit the result.";
    backend.on("merge_branch", () => {
      throw conflict;
    });
    backend.on("get_repo_state", () => ({
      merge_in_progress: true, rebase_in_progress: false, cherry_pick_in_progress: false,
      revert_in_progress: false, is_detached_head: false,
    }));
    const mark = backend.calls.length;
    await expect(store().mergeBranch("feature")).rejects.toThrow(conflict);
    expect(store()).toMatchObject({ error: conflict, isLoading: false });
    expect(store().repoOperationState!.merge_in_progress).toBe(true);
    // The sidebar's branch and the current branch follow too (a stopped rebase leaves HEAD detached).
    expect(sinceMark(mark)).toEqual(["merge_branch", "get_working_dir_status", "get_repo_state", "get_repo_info"]);
  });

  it("a vanished hunk reports the command's message and reloads the status and the file", async () => {
    const gone = "This hunk no longer exists — the file changed on disk. Refresh and try again.";
    backend.on("stage_hunk", () => {
      throw gone;
    });
    const mark = backend.calls.length;
    await store().stageHunk("a.txt", 1, "@@ -1,2 +1,3 @@");
    expect(store().error).toBe(gone);
    expect(sinceMark(mark)).toEqual([
      "stage_hunk", "get_working_dir_status", "get_local_file_diff_head", "get_file_with_changes_head",
    ]);
    expect(backend.calls[mark].args).toEqual({ path: "/projects/a", filePath: "a.txt", hunkIndex: 1, expectedHeader: "@@ -1,2 +1,3 @@" });
  });

  it("a hunk action passes the lines the panel shows, and none while a long hunk is still being read in", async () => {
    const lines = [
      { line_type: "context", content: "keep", old_line_no: 1, new_line_no: 1 },
      { line_type: "remove", content: "old \uFFFD", old_line_no: 2, new_line_no: null },
      { line_type: "add", content: "new", old_line_no: null, new_line_no: 2 },
    ] as const;
    const hunk = { old_start: 1, old_lines: 2, new_start: 1, new_lines: 2 };
    const cases = [
      { shown: [...lines], expected: [" keep", "-old \uFFFD", "+new"] },
      { shown: lines.slice(0, 2), expected: undefined },
    ];
    for (const { shown, expected } of cases) {
      const file = { old_path: "a.txt", new_path: "a.txt", status: "modified", hunks: [{ ...hunk, lines: shown }] };
      for (const [action, cmd] of [["discardHunk", "discard_hunk"], ["stageHunk", "stage_hunk"]] as const) {
        useRepoStore.setState({
          selectedLocalFile: "a.txt", selectedLocalList: "unstaged",
          localFileDiff: { files: [file], stats: { files_changed: 1, insertions: 1, deletions: 1 } } as never,
        });
        backend.on(cmd, () => null);
        const mark = backend.calls.length;
        await store()[action]("a.txt", 0, "@@ -1,2 +1,2 @@");
        expect(backend.calls[mark].cmd).toBe(cmd);
        expect(backend.calls[mark].args.expectedLines, `${cmd} with ${shown.length} lines`).toEqual(expected);
      }
    }
  });

  it.each([
    ["push", () => store().push(), "git_push", false, "Failed to push"],
    ["dropStash", () => store().dropStash(0), "drop_stash", true, "Failed to drop stash"],
    ["stageFile", () => store().stageFile("x"), "stage_file", false, "Failed to stage file"],
  ])("%s without a message in the failure stores its fixed text (rethrown: %s)", async (_, run, cmd, rethrown, text) => {
    backend.on(cmd as string, () => {
      throw {};
    });
    const outcome = (run as () => Promise<void>)();
    if (rethrown) await expect(outcome).rejects.toThrow(text as string);
    else await expect(outcome).resolves.toBeUndefined();
    expect(store().error).toBe(text);
  });

  it("words the fixed text of a failure without a message in the chosen language", async () => {
    for (const cmd of ["git_push", "stage_file", "get_branches"]) {
      backend.on(cmd, () => {
        throw {};
      });
    }
    await i18n.changeLanguage("de");
    try {
      await store().push();
      expect(store().error).toBe(de.toolbar.failedToPush);
      await store().stageFile("x");
      expect(store().error).toBe(de.localChanges.failedToStageFile);
      await store().fetchBranches();
      expect(store().error).toBe(de.sidebar.failedToFetchBranches);
    } finally {
      await i18n.changeLanguage("en");
    }
  });
});

describe("working-tree file selection", () => {
  it("drops the first file's reply when another was selected meanwhile", async () => {
    const slowFirst = backend.holdNext("get_local_file_diff_head");
    const first = store().selectLocalFile("one.txt");
    await store().selectLocalFile("two.txt");
    slowFirst.resolve({ diff: { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 } }, rest: null });
    await first;
    expect(store().fullFileContent!.path).toBe("two.txt");
    expect(store().selectedLocalFile).toBe("two.txt");
    expect(store().isLoading).toBe(false);
  });

  it("gives an untracked file its content but never asks for a diff", async () => {
    useRepoStore.setState({ workingDirStatus: { staged: [], unstaged: [], untracked: ["new.txt"] } });
    const mark = backend.calls.length;
    await store().selectLocalFile("new.txt");
    expect(sinceMark(mark)).toEqual(["get_file_with_changes_head"]);
    expect(store().localFileDiff).toBeNull();
  });

  it("shows a long diff's first part at once, then the whole diff read part by part, and stops when another file is chosen", async () => {
    const line = (n: number) => ({ line_type: "add" as const, content: `l${n}`, old_line_no: null, new_line_no: n });
    const whole = Array.from({ length: 25000 }, (_, i) => line(i));
    const result = (lines: typeof whole) => ({
      files: [{ path: "long.txt", status: "modified", additions: 25000, deletions: 0, old_path: null, is_binary: false, hunks: [{ old_start: 0, old_lines: 0, new_start: 1, new_lines: 25000, lines }] }],
      stats: { files_changed: 1, insertions: 25000, deletions: 0 },
    });
    backend.on("get_local_file_diff_head", (a) => ({ diff: result(whole.slice(0, a.lineLimit as number)), rest: { token: "w1", lines: 25000 - (a.lineLimit as number) } }));
    backend.on("get_file_diff_lines", (a) => ({ hunks: [{ hunk: 0, lines: whole.slice(a.skip as number, (a.skip as number) + (a.limit as number)) }] }));
    const shownLines: number[] = [];
    const stop = useRepoStore.subscribe((s) => {
      const n = s.localFileDiff?.files[0]?.hunks[0]?.lines.length;
      if (n !== undefined && shownLines.at(-1) !== n) shownLines.push(n);
    });
    await store().selectLocalFile("long.txt", "unstaged");
    stop();
    expect(shownLines).toEqual([5000, 25000]);
    expect(store().localFileDiff!.files[0].hunks[0].lines.every((l, i) => l.new_line_no === i)).toBe(true);
    expect(store().localFileDiff!.stats.insertions).toBe(25000);
    expect(backend.calls.filter((c) => c.cmd === "get_file_diff_lines").map((c) => [c.args.token, c.args.skip])).toEqual([["w1", 5000], ["w1", 10000], ["w1", 15000], ["w1", 20000]]);

    const partsAsked = () => backend.calls.filter((c) => c.cmd === "get_file_diff_lines").length;
    const before = partsAsked();
    const held = backend.holdNext("get_file_diff_lines");
    const reading = store().selectLocalFile("long.txt", "staged");
    await vi.waitFor(() => expect(partsAsked()).toBe(before + 1));
    backend.on("get_local_file_diff_head", () => ({ diff: { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 } }, rest: null }));
    await store().selectLocalFile("other.txt");
    held.resolve();
    await reading;
    expect(partsAsked()).toBe(before + 1);
    expect(store().selectedLocalFile).toBe("other.txt");
  });

  it("shows a long untracked file's first lines at once, then all of them read part by part", async () => {
    useRepoStore.setState({ workingDirStatus: { staged: [], unstaged: [], untracked: ["long.txt"] } });
    const whole = Array.from({ length: 12000 }, (_, i) => ({ line_no: i + 1, content: `l${i}`, change_type: "added" }));
    backend.on("get_file_with_changes_head", (a) => ({
      content: { path: "long.txt", lines: whole.slice(0, a.lineLimit as number), additions: 12000, deletions: 0 },
      rest: { token: "c1", lines: 12000 - (a.lineLimit as number) },
    }));
    backend.on("get_file_with_changes_lines", (a) => whole.slice(a.skip as number, (a.skip as number) + (a.limit as number)));
    const shownLines: number[] = [];
    const stop = useRepoStore.subscribe((s) => {
      const n = s.fullFileContent?.lines.length;
      if (n !== undefined && shownLines.at(-1) !== n) shownLines.push(n);
    });
    await store().selectLocalFile("long.txt");
    stop();
    expect(shownLines).toEqual([5000, 12000]);
    expect(store().fullFileContent!.lines.every((l, i) => l.line_no === i + 1)).toBe(true);
    expect(backend.calls.filter((c) => c.cmd === "get_file_with_changes_lines").map((c) => c.args.skip)).toEqual([5000, 10000]);
  });

  it("asks for a staged file's staged diff", async () => {
    useRepoStore.setState({ workingDirStatus: { staged: [{ path: "s.txt", status: "modified", staged: true }], unstaged: [], untracked: [] } });
    await store().selectLocalFile("s.txt");
    expect(backend.calls.find((c) => c.cmd === "get_local_file_diff_head")!.args).toEqual({ path: "/projects/a", filePath: "s.txt", staged: true, lineLimit: 5000 });
  });
});

describe("files whose names are not UTF-8", () => {
  // The lists show "caf\ufffd.txt"; only the byte form beside it names the file.
  const shown = "caf\ufffd.txt";
  const bytes = "\u0000caf%E9.txt";

  it("reach every command that reads or changes the file by their byte form", async () => {
    const status = {
      staged: [],
      unstaged: [{ path: shown, status: "modified", staged: false, raw_path: bytes }],
      untracked: ["plain.txt", "na\ufffdve.txt"],
      untracked_raw_paths: { "1": "\u0000na%EFve.txt" },
    };
    backend.on("get_working_dir_status", () => status);
    useRepoStore.setState({ workingDirStatus: status });
    const mark = backend.calls.length;
    await store().selectLocalFile(shown);
    await store().stageFile(shown);
    await store().discardFileChanges(shown);
    await store().deleteUntrackedFiles(["plain.txt", "na\ufffdve.txt"]);
    const sent = backend.calls.slice(mark).filter((c) => "filePath" in c.args || "filePaths" in c.args);
    // The secret scan reads the untracked files as the status lists change, in between the user's steps.
    const scanReads = sent.filter((c) => c.cmd === "read_file_base64").map((c) => c.args.filePath);
    expect([...new Set(scanReads)].sort()).toEqual(["\u0000na%EFve.txt", "plain.txt"]);
    expect(sent.filter((c) => c.cmd !== "read_file_base64").map((c) => [c.cmd, c.args.filePath ?? c.args.filePaths])).toEqual([
      ["get_local_file_diff_head", bytes],
      ["get_file_with_changes_head", bytes],
      ["stage_file", bytes],
      ["discard_file_changes", bytes],
      ["delete_untracked_files", ["plain.txt", "\u0000na%EFve.txt"]],
    ]);
    expect(store().selectedLocalFile).toBe(shown);
  });
});

describe("after a commit", () => {
  const diffOf = (path: string) => ({
    files: [{ path, status: "modified", additions: 1, deletions: 0, hunks: [], old_path: null, is_binary: false }],
    stats: { files_changed: 1, insertions: 1, deletions: 0 },
  });
  const entry = (path: string, staged: boolean) => ({ path, status: "modified", staged });

  it.each([
    { what: "a file committed whole leaves the right pane", after: { staged: [], unstaged: [], untracked: [] }, selected: null },
    { what: "a file still changed shows its diff as it is now", after: { staged: [], unstaged: [entry("a.txt", false)], untracked: [] }, selected: "a.txt" },
  ])("$what, and the dirty flag follows the tree", async ({ after, selected }) => {
    useRepoStore.setState({ workingDirStatus: { staged: [entry("a.txt", true)], unstaged: [], untracked: [] } });
    backend.on("get_local_file_diff_head", (a) => ({ diff: diffOf(a.filePath as string), rest: null }));
    await store().selectLocalFile("a.txt");
    useRepoStore.setState({ currentRepo: { ...store().currentRepo!, isDirty: true } });

    backend.on("get_working_dir_status", () => after);
    backend.on("get_repo_info", (a) => ({ path: a.path, name: "a", current_branch: "main", is_dirty: selected !== null }));
    const mark = backend.calls.length;
    expect(await store().createCommit("Commit a")).toBe(true);
    expect(store().selectedLocalFile).toBe(selected);
    expect(store().currentRepo!.isDirty).toBe(selected !== null);
    if (selected === null) expect(store().localFileDiff).toBeNull();
    else {
      const asked = backend.calls.slice(mark).filter((c) => c.cmd === "get_local_file_diff_head").at(-1)!;
      expect(asked.args).toEqual({ path: "/projects/a", filePath: "a.txt", staged: false, lineLimit: 5000 });
    }
  });
});

describe("branches and remotes", () => {
  it("a new branch from the history is checked out and becomes the selected branch", async () => {
    backend.on("get_repo_info", (a) => ({ path: a.path, name: "a", current_branch: "feature", is_dirty: false }));
    await store().createBranch("feature", "abc123");
    expect(backend.calls.find((c) => c.cmd === "create_branch")!.args).toEqual({
      path: "/projects/a", branchName: "feature", fromBranch: "abc123", checkout: true,
    });
    expect(store().selectedBranch).toBe("feature");
    expect(store().currentRepo!.currentBranch).toBe("feature");
    expect(store().repositories[0].currentBranch).toBe("main");
  });

  // A pull goes where the branch tracks; fetch and push name the remote they go to.
  it.each([
    ["fetch", () => store().fetch(), "git_fetch", "origin"],
    ["pull", () => store().pull(), "git_pull", undefined],
    ["push", () => store().push(), "git_push", "origin"],
  ])("%s sends no branch, the remote chosen (if any), its progress channel, id and silence limit", async (_, run, cmd, remote) => {
    await store().fetchRemotes();
    await run();
    const args = backend.calls.find((c) => c.cmd === cmd)!.args;
    expect(Object.keys(args).sort()).toEqual([...(remote ? ["remote"] : []), "onProgress", "operationId", "path", "silenceSeconds"].sort());
    expect(args).toMatchObject({ path: "/projects/a", silenceSeconds: 60, ...(remote ? { remote } : {}) });
  });

  it("does nothing without a current repository", async () => {
    store().removeRepository("/projects/a");
    const mark = backend.calls.length;
    await store().checkoutBranch("main");
    await store().stageAllFiles();
    expect(sinceMark(mark)).toEqual([]);
  });
});

describe("network operations", () => {
  it.each([
    ["the user's cancel", "CANCELLED: The operation was cancelled.", "The pull was cancelled."],
    [
      "the silence limit",
      "NO_ANSWER: 45: git printed nothing for 45 seconds, so it was stopped.",
      "The pull was stopped: the remote sent nothing for 45 seconds. Check the connection and the remote's address, or raise the limit in Settings.",
    ],
    ["git's own refusal", "fatal: couldn't find remote ref main", "fatal: couldn't find remote ref main"],
  ])("a pull ended by %s says so and reads the counts and lists again", async (_, reply, shown) => {
    backend.on("git_pull", () => {
      throw reply;
    });
    const mark = backend.calls.length;
    await store().pull();
    expect(store().error).toBe(shown);
    expect(sinceMark(mark)).toEqual([
      "git_pull", "get_branches", "get_commits_for_graph", "get_branch_heads", "get_working_dir_status",
      "get_repo_state", "get_ahead_behind", "list_remotes", "get_branch_tracking", "get_repo_info",
    ]);
  });

  it("shows git's latest progress line while it runs, and starts no second operation in the same repository", async () => {
    const slow = backend.holdNext("git_push");
    const pushing = store().push();
    const channel = backend.calls.find((c) => c.cmd === "git_push")!.args.onProgress as { onmessage(m: unknown): void };
    channel.onmessage({ event: "progress", data: "Writing objects:  50% (1/2)" });
    const [running] = Object.values(store().networkOperations);
    expect(running).toMatchObject({ kind: "push", progress: "Writing objects:  50% (1/2)" });
    const mark = backend.calls.length;
    await store().fetch();
    expect(sinceMark(mark)).toEqual([]);
    slow.resolve(null);
    await pushing;
    expect(store().networkOperations).toEqual({});
  });

  it.each([
    ["a tag push", () => store().pushTag("v1"), "push_tag", "The tag push was cancelled.", "The tag push was stopped: the remote sent nothing for 7 seconds."],
    ["a submodule update", () => store().updateSubmodule("lib"), "update_submodule", "The submodule update was cancelled.", "The submodule update was stopped: the remote sent nothing for 7 seconds."],
  ])("%s runs with progress and an operation id, and its cancel and silence are worded", async (_, start, command, cancelled, silenced) => {
    for (const [reply, shown] of [["CANCELLED: The operation was cancelled.", cancelled], ["NO_ANSWER: 7: git printed nothing for 7 seconds, so it was stopped.", silenced]]) {
      backend.on(command, () => {
        throw reply;
      });
      const mark = backend.calls.length;
      await start();
      const sent = backend.calls.slice(mark).find((c) => c.cmd === command)!.args;
      expect(sent).toMatchObject({ operationId: expect.stringMatching(/^network-/), silenceSeconds: expect.any(Number) });
      expect(sent.onProgress).toBeDefined();
      expect(store().error).toContain(shown);
      expect(store().networkOperations).toEqual({});
    }
  });

  it("each kind of Git LFS server call has its own turn and its failure goes to the dialog that asked", async () => {
    const reading = backend.holdNext("lfs_locks");
    const read = store().fetchLfsLocks();
    backend.on("lfs_lock", () => {
      throw "NO_ANSWER: 9: git printed nothing for 9 seconds, so it was stopped.";
    });
    // A lock asked for while the locks are still read is sent, not dropped.
    await expect(store().lockLfsFile("Content/Hero.uasset")).rejects.toThrow(
      "The request to the Git LFS server was stopped: the server sent nothing for 9 seconds.",
    );
    expect(store().error).toBeNull();
    expect(Object.values(store().networkOperations).map((o) => o.kind)).toEqual(["lfsLocks"]);
    reading.reject("CANCELLED: The operation was cancelled.");
    await read;
    expect(store()).toMatchObject({ lfsLocks: [], lfsLocksError: "The request to the Git LFS server was cancelled.", networkOperations: {} });
  });

  it("a locks read asked for while one runs follows it, so a lock made meanwhile is shown", async () => {
    const lock = { id: "1", path: "Content/Hero.uasset", owner: "alice", locked_at: "2024-01-01T00:00:00Z", is_mine: true };
    const first = backend.holdNext("lfs_locks");
    const opening = store().fetchLfsLocks();
    backend.on("lfs_lock", () => null);
    backend.on("lfs_locks", () => [lock]);
    const mark = backend.calls.length;
    // The lock's own read of the list comes while the dialog's first read is still out.
    const locking = store().lockLfsFile("Content/Hero.uasset");
    first.resolve([]);
    await Promise.all([opening, locking]);
    expect(sinceMark(mark)).toEqual(["lfs_lock", "lfs_locks"]);
    expect(store().lfsLocks).toEqual([lock]);
    // Several changes during one read make one more read, not one each; a plain ask (the
    // dialog opened again) waits for the running read.
    for (const [asks, reads] of [[[{ afterChange: true }, { afterChange: true }, {}], ["lfs_locks"]], [[{}, {}], []]] as const) {
      const running = backend.holdNext("lfs_locks");
      const all = [store().fetchLfsLocks(), ...asks.map((a) => store().fetchLfsLocks(a))];
      const before = backend.calls.length;
      running.resolve([]);
      await Promise.all(all);
      expect(sinceMark(before)).toEqual(reads);
      expect(store().lfsLocks).toEqual(reads.length > 0 ? [lock] : []);
    }
    // A read the user cancelled is not started again.
    const cancelled = backend.holdNext("lfs_locks");
    const reading = store().fetchLfsLocks();
    const asked = store().fetchLfsLocks({ afterChange: true });
    const before = backend.calls.length;
    cancelled.reject("CANCELLED: The operation was cancelled.");
    await Promise.all([reading, asked]);
    expect(sinceMark(before)).toEqual([]);
    expect(store().lfsLocksError).toBe("The request to the Git LFS server was cancelled.");
  });

  it("a pull that met diverged branches offers the choice, and the choice is sent for that pull only", async () => {
    const diverged = "hint: You have divergent branches and need to specify how to reconcile them.\nfatal: Need to specify how to reconcile divergent branches.";
    backend.on("git_pull", (a) => {
      if (a.mode === undefined) throw `DIVERGED: ${diverged}`;
      return null;
    });
    await store().pull();
    expect(store()).toMatchObject({ divergedPull: diverged, error: null });
    await store().pull("rebase");
    expect(backend.calls.filter((c) => c.cmd === "git_pull").map((c) => c.args.mode)).toEqual([undefined, "rebase"]);
    expect(store().divergedPull).toBeNull();
  });
});

describe("after operations", () => {
  it("committing a merge resolution reads the operation state again, so the banner goes", async () => {
    const mark = backend.calls.length;
    await store().createCommit("Merge branch 'feature'");
    expect(sinceMark(mark)).toContain("get_repo_state");
  });

  it("a stash that git applied in part says the tracked changes were applied and the entry kept", async () => {
    backend.on("pop_stash", () => {
      throw "STASH_PARTLY_APPLIED: u.txt already exists, no checkout\nerror: could not restore untracked files from stash";
    });
    await store().popStash(0);
    expect(store().error).toBe(
      "The stash's changes to tracked files were applied, but its untracked files could not be restored because files of the same name are in the way. The stash entry was kept.\n" +
        "u.txt already exists, no checkout\nerror: could not restore untracked files from stash",
    );
  });
});

describe("what a removal or a checkout would lose", () => {
  const loose = { count: 1, commits: [{ hash: "e5a9d03aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", subject: "made while detached" }] };

  it("holds a checkout that would leave commits on no branch until the user chooses, then refreshes the state", async () => {
    backend.on("list_commits_only_on_head", () => loose);
    let mark = backend.calls.length;
    await store().checkoutBranch("main");
    expect(sinceMark(mark)).toEqual(["list_commits_only_on_head"]);
    expect(store().leavingDetached).toEqual({ target: { kind: "branch", name: "main" }, found: loose });
    mark = backend.calls.length;
    await store().continueLeavingDetached();
    expect(store().leavingDetached).toBeNull();
    expect(sinceMark(mark)).toContain("checkout_branch");
    expect(sinceMark(mark)).toContain("get_repo_state");
    mark = backend.calls.length;
    await store().checkoutCommit("abc1234");
    expect(sinceMark(mark)).toEqual(["list_commits_only_on_head"]);
    store().dismissLeavingDetached();
    expect(store().leavingDetached).toBeNull();
  });

  it("keeps the object of a deleted tag, local or on the remote too, and Undo puts the tag back", async () => {
    for (const deleteRemote of [false, true]) {
      backend.on("delete_tag", () => "c".repeat(40));
      await store().deleteTag("v1", deleteRemote);
      expect(store().removedRef).toEqual({ kind: "tag", name: "v1", hash: "c".repeat(40) });
      const mark = backend.calls.length;
      await store().undoRemovedRef();
      expect(backend.calls[mark]).toEqual({ cmd: "restore_tag", args: { path: "/projects/a", tagName: "v1", object: "c".repeat(40) } });
      expect(store().removedRef).toBeNull();
    }
  });

  it("keeps the commit HEAD was on before Reset to Here, and Undo resets back, a hard reset with keep", async () => {
    for (const mode of ["soft", "mixed", "hard"]) {
      backend.on("reset_to_commit", () => "b".repeat(40));
      await store().resetToCommit("abc1234", mode);
      expect(store().removedRef).toEqual({ kind: "reset", name: mode, hash: "b".repeat(40) });
      const mark = backend.calls.length;
      await store().undoRemovedRef();
      expect(backend.calls[mark]).toEqual({
        cmd: "reset_to_commit",
        args: { path: "/projects/a", commitHash: "b".repeat(40), mode: mode === "hard" ? "keep" : mode },
      });
      expect(store().removedRef).toBeNull();
    }
  });

  it("holds every other move of a detached HEAD the same way, asking what the commit it moves to does not hold", async () => {
    const cases = [
      { run: () => store().createBranch("keep", "abc1234"), target: "abc1234", command: "create_branch", args: { branchName: "keep", fromBranch: "abc1234", checkout: true } },
      { run: () => store().createBranch("keep"), target: "HEAD", command: "create_branch", args: { branchName: "keep", checkout: true } },
      { run: () => store().resetToCommit("abc1234", "mixed"), target: "abc1234", command: "reset_to_commit", args: { commitHash: "abc1234", mode: "mixed" } },
    ];
    for (const { run, target, command, args } of cases) {
      backend.on("list_commits_only_on_head", () => loose);
      let mark = backend.calls.length;
      await run();
      expect(backend.calls.slice(mark)).toEqual([{ cmd: "list_commits_only_on_head", args: { path: "/projects/a", target } }]);
      expect(store().leavingDetached?.found).toEqual(loose);
      mark = backend.calls.length;
      await store().continueLeavingDetached();
      expect(store().leavingDetached).toBeNull();
      expect(backend.calls.slice(mark).find((c) => c.cmd === command)?.args, command).toMatchObject(args);
      expect(sinceMark(mark)).not.toContain("list_commits_only_on_head");
    }
  });

  it("keeps the commit of a deleted branch and of a dropped stash, and Undo brings each back", async () => {
    backend.on("delete_branch", () => "e5a9d03bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    await store().deleteBranch("x", true);
    expect(store().removedRef).toEqual({ kind: "branch", name: "x", hash: "e5a9d03bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb" });
    await store().undoRemovedRef();
    expect(backend.calls.find((c) => c.cmd === "create_branch")!.args).toMatchObject({
      branchName: "x", fromBranch: "e5a9d03bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", checkout: false,
    });
    expect(store().removedRef).toBeNull();

    backend.on("drop_stash", () => "25050eecccccccccccccccccccccccccccccccccc");
    await store().dropStash(0);
    expect(store().removedRef).toMatchObject({ kind: "stash", hash: "25050eecccccccccccccccccccccccccccccccccc" });
    await store().undoRemovedRef();
    expect(backend.calls.find((c) => c.cmd === "store_stash")!.args).toEqual({
      path: "/projects/a", commit: "25050eecccccccccccccccccccccccccccccccccc",
    });
  });
});
