// A view that shows an action's failure itself (a dialog, a form) takes it
// from the store, so the header's line and the panels' strips do not repeat it.
// A failure the view hands on instead (a conflict that closes the dialog and
// leaves the rest to the operation banner) stays where the store put it.
import { useRepoStore } from "./repoStore";

/** Takes `text`, the failure the caller now shows, from the store when the store holds it. */
export function takeShownFailure(text: string): void {
  const store = useRepoStore.getState();
  if (store.error !== null && store.error === text) store.setError(null);
}
