// How a failure in the repository store's error (or a dialog's) is shown: one
// sentence of what happened and what to do, with git's own text kept behind it.
// A failure the back-end marks, and git's texts that are known, are said in the
// user's language; another text of several lines is led by its first error line.
import type { TFunction } from "i18next";
import { FAILURE_MARKS } from "../git/failureKinds";
import type { RepoState } from "../git/types";
import { repositoryRefusalText } from "./repositoryRefusals";

export const IDENTITY_UNKNOWN_PREFIX = FAILURE_MARKS.identityUnknown;

export interface ShownFailure {
  /** What went wrong, for the strip and the sidebar's short line. */
  summary: string;
  /** git's own text, when the summary is not it. */
  details: string | null;
}

const CONFLICT_PREFIX = FAILURE_MARKS.conflict;

/** git's words when the remote asked for a user name or password that no one could type. */
const CREDENTIALS_ASKED = /terminal prompts disabled|could not read (Username|Password)|Authentication failed|Permission denied \(publickey/;

/** The line of git's text that says what failed: its first "error:" or "fatal:" line, else its first line. */
function leadingLine(text: string): string {
  const lines = text.split("\n").map((l) => l.trim()).filter((l) => l !== "");
  const failing = lines.find((l) => /^(error|fatal):/i.test(l));
  return (failing ?? lines[0] ?? text).replace(/^(error|fatal):\s*/i, "");
}

/**
 * The sentence for git stopping on conflicts, from the operation git says is in
 * progress; with none (a stash applied over conflicting changes), the stash's.
 */
function conflictSentence(state: RepoState | null, t: TFunction): string {
  if (state?.merge_in_progress) return t("errors.mergeStoppedOnConflicts");
  if (state?.rebase_in_progress) return t("errors.rebaseStoppedOnConflicts");
  if (state?.cherry_pick_in_progress) return t("errors.cherryPickStoppedOnConflicts");
  if (state?.revert_in_progress) return t("errors.revertStoppedOnConflicts");
  return t("errors.stoppedOnConflicts");
}

/** `state` is the repository's operation state as read after the failure. */
export function shownFailure(text: string, t: TFunction, state: RepoState | null = null): ShownFailure {
  if (text.startsWith(IDENTITY_UNKNOWN_PREFIX)) {
    return { summary: t("localChanges.identityUnknown"), details: text.slice(IDENTITY_UNKNOWN_PREFIX.length).trim() };
  }
  const refusal = repositoryRefusalText(text, t);
  if (refusal !== null) return { summary: refusal, details: null };
  if (CREDENTIALS_ASKED.test(text)) return { summary: t("errors.remoteNeedsCredentials"), details: text.trim() };
  if (text.startsWith(CONFLICT_PREFIX)) {
    return { summary: conflictSentence(state, t), details: text.slice(CONFLICT_PREFIX.length).trim() };
  }
  const firstBreak = text.trim().indexOf("\n");
  if (firstBreak === -1) return { summary: text, details: null };
  // A worded text of the program's own keeps its lines (a list of kept files).
  if (!/^(error|fatal|warning|hint|CONFLICT|Auto-merging|On branch)/im.test(text)) return { summary: text, details: null };
  return { summary: leadingLine(text), details: text.trim() };
}

/** The whole failure as one text (a message dialog): the summary, then git's text. */
export function wholeFailureText(failure: ShownFailure): string {
  return failure.details ? `${failure.summary}\n\n${failure.details}` : failure.summary;
}
