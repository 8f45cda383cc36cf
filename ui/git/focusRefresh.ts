// The working tree as it is when the user comes back: other programs change
// files while the window is in the background, and the window reads the
// status (and the operation state) again when it gains focus. No polling.
import { useRepoStore } from "./repoStore";

let running: Promise<void> | null = null;

/** Reads the current repository's status and operation state again, once at a time. */
export function refreshOnFocus(): Promise<void> {
  if (running) return running;
  const store = useRepoStore.getState();
  if (!store.currentRepo) return Promise.resolve();
  running = (async () => {
    try {
      await store.fetchWorkingDirStatus();
      await store.fetchRepoState();
      await store.refreshHead();
    } finally {
      running = null;
    }
  })();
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
