// Runs a function once a persisted store has loaded its saved state: at once
// when it already has, else as soon as it finishes.
interface Hydrating {
  persist: { hasHydrated(): boolean; onFinishHydration(listener: () => void): () => void };
}

export function whenLoaded(store: Hydrating, run: () => void): () => void {
  if (store.persist.hasHydrated()) {
    run();
    return () => {};
  }
  let done = false;
  const unsubscribe = store.persist.onFinishHydration(() => {
    if (done) return;
    done = true;
    unsubscribe();
    run();
  });
  return unsubscribe;
}
