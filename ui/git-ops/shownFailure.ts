// How a failure in the repository store's error is shown: most are git's own
// text, shown as it stands; a failure the back-end marks is said in one
// sentence of the user's language, with git's text kept behind it.
import type { TFunction } from "i18next";

export const IDENTITY_UNKNOWN_PREFIX = "IDENTITY_UNKNOWN: ";

export interface ShownFailure {
  /** What went wrong, for the strip and the sidebar's short line. */
  summary: string;
  /** git's own text, when the summary is not it. */
  details: string | null;
}

export function shownFailure(text: string, t: TFunction): ShownFailure {
  if (text.startsWith(IDENTITY_UNKNOWN_PREFIX)) {
    return { summary: t("localChanges.identityUnknown"), details: text.slice(IDENTITY_UNKNOWN_PREFIX.length).trim() };
  }
  return { summary: text, details: null };
}

/** The whole failure as one text (a message dialog): the summary, then git's text. */
export function wholeFailureText(failure: ShownFailure): string {
  return failure.details ? `${failure.summary}\n\n${failure.details}` : failure.summary;
}
