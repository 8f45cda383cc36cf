// Bookkeeping that lives beside the repository store, outside its state:
// request counters, the repository generation that marks replies as stale,
// and the count of running busy actions of each repository behind `isLoading`.
import type { apiGetBranchHeads, apiGetCommitsForGraph } from "./gitApi";
import type { RepoStoreState } from "./repoTypes";
import { repositoryKey } from "./repositoryKey";
import { moduleState } from "../lib/moduleState";
import type { FailurePlace } from "./failurePlace";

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
  /** The last read begun of each slot of the store a reply fills (see `newestRead`). */
  readTickets: Map<string, number>;
  /** Running busy actions by repository key; `isLoading` tells the current repository's. */
  busyActions: Map<string, number>;
  /** Repositories being opened; `isOpeningRepository` is true while any is. */
  openingRepositories: number;
  /** The first history page asked for while a repository opens, taken by the history's first fetch. */
  openingFirstPage: { path: string; page: Promise<FirstHistoryPage> } | null;
  /** The history page asked for ahead while the user waits at the end of the list. */
  pageAhead: PageAhead | null;
}

/** A history page asked for before the list needed it, valid only for the walk it was asked in. */
export interface PageAhead {
  path: string;
  skip: number;
  size: number;
  generation: number;
  firstPage: number;
  page: Promise<Awaited<ReturnType<typeof apiGetCommitsForGraph>>>;
}

/** The first history page and the branch heads, as the history's first fetch needs them. */
export type FirstHistoryPage = [Awaited<ReturnType<typeof apiGetCommitsForGraph>>, Awaited<ReturnType<typeof apiGetBranchHeads>>];

function startRuntime(): RepoRuntime {
  return {
    generation: 0,
    openCounter: 0,
    fileDiffCounter: 0,
    firstPageCounter: 0,
    readTickets: new Map(),
    busyActions: new Map(),
    openingRepositories: 0,
    openingFirstPage: null,
    pageAhead: null,
  };
}

export const runtime: RepoRuntime = moduleState("repository runtime", startRuntime);

/** True while the repository that was current when it was called is still current. */
export function stillCurrent(): () => boolean {
  const generation = runtime.generation;
  return () => runtime.generation === generation;
}

/**
 * Begins a read of one slot of the store (the status, the tags, ...). Replies come back in
 * any order: one begun before the file changed can land after one begun after it. The
 * returned check is true while no later read of the slot has begun, so only the newest
 * reply is stored.
 */
export function newestRead(slot: string): () => boolean {
  const ticket = (runtime.readTickets.get(slot) ?? 0) + 1;
  runtime.readTickets.set(slot, ticket);
  return () => runtime.readTickets.get(slot) === ticket;
}

/** Whether the current repository has a busy action running. */
export function isCurrentBusy(get: StoreGet): boolean {
  const path = get().currentRepo?.path;
  return path !== undefined && (runtime.busyActions.get(repositoryKey(path)) ?? 0) > 0;
}

export function helpers(set: StoreSet, get: StoreGet) {
  /**
   * Marks one busy action of the current repository as running; `isLoading`
   * stays true while the current repository has any running, so one ending
   * early does not hide another, and an action of another repository never
   * disables this one's controls. Returns the function that ends it (calling
   * it twice counts once).
   */
  const beginBusy = (clearError: boolean): (() => void) => {
    const key = repositoryKey(get().currentRepo?.path ?? "");
    runtime.busyActions.set(key, (runtime.busyActions.get(key) ?? 0) + 1);
    set(clearError ? { isLoading: true, error: null } : { isLoading: true });
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      const left = (runtime.busyActions.get(key) ?? 1) - 1;
      if (left > 0) runtime.busyActions.set(key, left);
      else runtime.busyActions.delete(key);
      set({ isLoading: isCurrentBusy(get) });
    };
  };

  /** Marks a repository as being opened, for Add Repository; returns the function that ends it. */
  const beginOpening = (clearError: boolean): (() => void) => {
    runtime.openingRepositories += 1;
    set(clearError ? { isOpeningRepository: true, error: null } : { isOpeningRepository: true });
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      runtime.openingRepositories -= 1;
      set({ isOpeningRepository: runtime.openingRepositories > 0 });
    };
  };

  /** Stores a failure's text, shown at `place`, unless the repository changed since the request began. */
  const report = (live: () => boolean, text: string, place: FailurePlace = "header") => {
    if (live()) set({ error: text, errorPlace: place });
  };

  /** The current repository's path, or null when none is open. */
  const currentPath = (): string | null => get().currentRepo?.path ?? null;

  return { beginBusy, beginOpening, report, currentPath };
}
