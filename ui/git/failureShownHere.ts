// A view that shows an action's failure itself (a dialog, a form) takes it
// from the store, so the header's line and the panels' strips do not repeat it.
import { errorText } from "../controls/errorText";
import { useRepoStore } from "./repoStore";

/** Runs `action`; when it fails, the failure it left in the store is taken back, and it fails in turn for the caller to show. */
export async function failureShownHere<T>(action: () => Promise<T>): Promise<T> {
  try {
    return await action();
  } catch (failure) {
    const store = useRepoStore.getState();
    if (store.error !== null && errorText(failure, "") === store.error) store.setError(null);
    throw failure;
  }
}
