// A program the user asked to start (an editor, a terminal, the file manager)
// that did not start is said on the repository's error line, with the
// back-end's reason (what the program wrote, when it ended at once).
import { errorText } from "../controls/errorText";
import { useRepoStore } from "./repoStore";
import type { FailurePlace } from "./failurePlace";

/** `place`: the view whose action asked for the program. */
export function showDesktopOpenFailure(fallback: string, place: FailurePlace = "header"): (failure: unknown) => void {
  return (failure) => {
    console.error(fallback, failure);
    useRepoStore.getState().setError(errorText(failure, fallback), place);
  };
}
