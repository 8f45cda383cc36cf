// The working tree as it is when the user comes back: other programs change
// files while the window is in the background, and the window reads the
// status (and the operation state) again when it gains focus, and the diff
// pane's file when its diff no longer matches the file. A commit, fetch
// or checkout made in a terminal moves HEAD or a ref: then the branches, tags,
// stashes and the history's first page are read again too. No polling.
import { apiGetBranchHeads, apiGetRepoInfo } from "./gitApi";
import { readsUserWaitsFor } from "./readsUserWaitsFor";
import { useRepoStore } from "./repoStore";
import type { BranchHeads } from "./types";

/** The same labels on the same commits, whatever the order git listed them in. */
export function sameBranchHeads(a: BranchHeads, b: BranchHeads): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((hash) => {
    const x = a[hash];
    const y = b[hash];
    return y !== undefined && x.length === y.length && [...x].sort().join("\0") === [...y].sort().join("\0");
  });
}

/** Whether HEAD or any ref moved since the history was read; a failed read counts as unmoved. */
async function refsMoved(path: string): Promise<boolean> {
  try {
    return !sameBranchHeads(await apiGetBranchHeads(path), useRepoStore.getState().branchHeads);
  } catch {
    return false;
  }
}

/** The changes dots of the other listed repositories, as git has them now. */
async function refreshListedDirtyFlags(currentId: string): Promise<void> {
  for (const entry of useRepoStore.getState().repositories) {
    if (entry.id === currentId) continue;
    try {
      const info = await apiGetRepoInfo(entry.path);
      const repositories = useRepoStore.getState().repositories.map((r) => (r.id === entry.id ? { ...r, isDirty: info.is_dirty } : r));
      useRepoStore.setState({ repositories });
    } catch {
      // A moved or removed folder keeps its entry as it is; opening it says why.
    }
  }
}

let running: Promise<void> | null = null;
let queued: Promise<void> | null = null;

/**
 * Reads the current repository's status and operation state again, once at a time. A focus
 * while a refresh runs may follow a change that refresh has already read past, so it reads
 * once more after it (several such focuses share that one read).
 */
export function refreshOnFocus(): Promise<void> {
  if (running) {
    queued ??= running.then(() => {
      queued = null;
      return refreshOnFocus();
    });
    return queued;
  }
  const store = useRepoStore.getState();
  if (!store.currentRepo) return Promise.resolve();
  running = readsUserWaitsFor(async () => {
    try {
      const repo = store.currentRepo!;
      await store.fetchWorkingDirStatus();
      await useRepoStore.getState().reloadShownLocalFile();
      await store.fetchRepoState();
      await store.refreshHead();
      // A remote added or an upstream set in a terminal changes what Fetch and Push can do.
      await store.fetchRemotes();
      if (await refsMoved(repo.path)) {
        const now = useRepoStore.getState();
        if (now.currentRepo?.id !== repo.id) return;
        await now.fetchCommits();
        await now.fetchTags();
        await now.fetchStashes();
      }
      await refreshListedDirtyFlags(repo.id);
    } finally {
      running = null;
    }
  });
  return running;
}

/** Listens for the window gaining focus; returns the function that stops listening. */
export function installFocusRefresh(target: Window = window): () => void {
  const onFocus = () => void refreshOnFocus();
  const onVisible = () => {
    if (target.document.visibilityState === "visible") void refreshOnFocus();
  };
  target.addEventListener("focus", onFocus);
  target.document.addEventListener("visibilitychange", onVisible);
  return () => {
    target.removeEventListener("focus", onFocus);
    target.document.removeEventListener("visibilitychange", onVisible);
  };
}
