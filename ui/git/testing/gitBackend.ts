// Test helper: a repository back-end reached only through the mocked
// `invoke`, answering every command the repository store sends.
import type { Mock } from "vitest";
import { useRepoStore } from "../repoStore";
import { repoStartState } from "../repoTypes";
import type { GraphCommit } from "../types";
import { startAfresh } from "../../lib/testing/moduleState";
import { resetSettingsStorage } from "../../settings/testing/freshSettings";

type Handler = (args: Record<string, unknown>) => unknown;

export interface GitBackend {
  calls: { cmd: string; args: Record<string, unknown> }[];
  on(cmd: string, handler: Handler): void;
  /** Holds the next reply to `cmd` until the returned function is called with the reply (or a failure). */
  holdNext(cmd: string): { resolve(value?: unknown): void; reject(failure: unknown): void };
  /** The git commands sent, leaving out settings-file traffic; from call `since` on. */
  commandsCalled(since?: number): string[];
}

export function graphCommits(count: number, from = 0): GraphCommit[] {
  return Array.from({ length: count }, (_, i) => {
    const sha = (from + i).toString(16).padStart(40, "0");
    return { sha, commit: { author: { name: "A", date: "2024-01-01T00:00:00+00:00", email: "" }, message: `c${from + i}` }, parents: [] };
  });
}

/** A repository state with no operation in progress and HEAD on a branch. */
export const NO_OPERATION = {
  merge_in_progress: false,
  rebase_in_progress: false,
  cherry_pick_in_progress: false,
  revert_in_progress: false,
  is_detached_head: false,
} as const;

export function repoInfo(path: string, name = path.split("/").filter(Boolean).pop() ?? path) {
  return { path, name, current_branch: "main", is_dirty: false };
}

export function gitBackend(invokeMock: Mock): GitBackend {
  const calls: GitBackend["calls"] = [];
  const settingsFiles: Record<string, string> = {};
  const handlers: Record<string, Handler> = {
    read_settings_file: (a) => settingsFiles[a.storeName as string] ?? null,
    write_settings_file: (a) => {
      settingsFiles[a.storeName as string] = a.content as string;
      return null;
    },
    open_repository: (a) => repoInfo(a.path as string),
    repository_folder_state: () => "repository",
    get_repo_info: (a) => repoInfo(a.path as string),
    get_branches: () => [{ name: "main", is_remote: false, is_current: true }],
    get_commits_for_graph: () => [graphCommits(3), []],
    // The ids of the walk the history pages come from, whichever pages a test serves.
    get_history_ids: (a) => ((handlers.get_commits_for_graph(a) as [GraphCommit[], unknown[]])[0] ?? []).map((c) => c.sha),
    get_branch_heads: () => ({}),
    get_submodules: () => [],
    get_working_dir_status: () => ({ staged: [], unstaged: [], untracked: [] }),
    get_commit_files: () => [],
    get_local_file_diff_head: () => ({ diff: { files: [], stats: { files_changed: 0, insertions: 0, deletions: 0 } }, rest: null }),
    get_file_with_changes_head: (a) => ({ content: { path: a.filePath, lines: [], additions: 0, deletions: 0 }, rest: null }),
    list_stashes: () => [],
    get_ahead_behind: () => ({ ahead: 0, behind: 0 }),
    get_branch_tracking: () => [],
    list_remotes: () => ({ remotes: ["origin"], tracked: "origin" }),
    list_tags: () => [],
    get_repo_state: () => ({ ...NO_OPERATION }),
    lfs_status: () => ({ installed: true, version: "3", repo_uses_lfs: false }),
  };
  interface Slot {
    resolve?: (v?: unknown) => void;
    reject?: (f: unknown) => void;
  }
  const slots = new Map<string, Slot[]>();
  invokeMock.mockImplementation((cmd: string, args: Record<string, unknown>) => {
    calls.push({ cmd, args });
    const slot = slots.get(cmd)?.shift();
    if (slot) {
      return new Promise((resolve, reject) => {
        slot.resolve = (v) => resolve(v === undefined ? handlers[cmd]?.(args) : v);
        slot.reject = reject;
      });
    }
    const handler = handlers[cmd];
    if (!handler) return Promise.resolve(null);
    try {
      return Promise.resolve(handler(args));
    } catch (failure) {
      return Promise.reject(failure);
    }
  });
  return {
    calls,
    on(cmd, handler) {
      handlers[cmd] = handler;
    },
    holdNext(cmd) {
      const slot: Slot = {};
      slots.set(cmd, [...(slots.get(cmd) ?? []), slot]);
      return {
        resolve: (v) => slot.resolve?.(v),
        reject: (f) => slot.reject?.(f),
      };
    },
    commandsCalled: (since = 0) =>
      calls
        .slice(since)
        .map((c) => c.cmd)
        .filter((c) => !c.endsWith("_settings_file") && c !== "take_unsaved_settings_write"),
  };
}

/** A repository store at its start values, loaded from an empty document, over a fresh back-end. */
export async function freshRepoStore(invokeMock: Mock): Promise<GitBackend> {
  invokeMock.mockReset();
  const backend = gitBackend(invokeMock);
  localStorage.clear();
  resetSettingsStorage();
  startAfresh("repository runtime");
  await useRepoStore.persist.rehydrate();
  useRepoStore.setState(repoStartState());
  return backend;
}
