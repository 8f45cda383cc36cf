// Bookkeeping that lives beside the repository store, outside its state:
// request counters, the repository generation that marks replies as stale,
// and the count of running busy actions behind the one `isLoading` flag.
import type { apiGetBranchHeads, apiGetCommitsForGraph } from "./gitApi";
import type { RepoStoreState } from "./repoTypes";

export type StoreSet = (
  partial: Partial<RepoStoreState> | ((s: RepoStoreState) => Partial<RepoStoreState>),
) => void;
export type StoreGet = () => RepoStoreState;

export interface RepoRuntime {
  /** Steps whenever the current repository changes; a reply that began under another value is stale. */
  generation: number;
  openCounter: number;
  fileDiffCounter: number;
  firstPageCounter: number;
  busyActions: number;
  /** The first history page asked for while a repository opens, taken by the history's first fetch. */
  openingFirstPage: { path: string; page: Promise<FirstHistoryPage> } | null;
}

/** The first history page and the branch heads, as the history's first fetch needs them. */
export type FirstHistoryPage = [Awaited<ReturnType<typeof apiGetCommitsForGraph>>, Awaited<ReturnType<typeof apiGetBranchHeads>>];

function startRuntime(): RepoRuntime {
  return { generation: 0, openCounter: 0, fileDiffCounter: 0, firstPageCounter: 0, busyActions: 0, openingFirstPage: null };
}

export const runtime: RepoRuntime = startRuntime();

export function resetRuntime(): void {
  Object.assign(runtime, startRuntime());
}

/** True while the repository that was current when it was called is still current. */
export function stillCurrent(): () => boolean {
  const generation = runtime.generation;
  return () => runtime.generation === generation;
}

export function helpers(set: StoreSet, get: StoreGet) {
  /**
   * Marks one busy action as running; `isLoading` stays true until every
   * running busy action has ended, so one ending early does not hide another.
   * Returns the function that ends it (calling it twice counts once).
   */
  const beginBusy = (clearError: boolean): (() => void) => {
    runtime.busyActions += 1;
    set(clearError ? { isLoading: true, error: null } : { isLoading: true });
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      runtime.busyActions -= 1;
      set({ isLoading: runtime.busyActions > 0 });
    };
  };

  /** Stores a failure's text unless the repository changed since the request began. */
  const report = (live: () => boolean, text: string) => {
    if (live()) set({ error: text });
  };

  /** The current repository's path, or null when none is open. */
  const currentPath = (): string | null => get().currentRepo?.path ?? null;

  return { beginBusy, report, currentPath };
}
