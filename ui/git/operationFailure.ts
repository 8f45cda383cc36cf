// The failures the back-end marks with a prefix, worded in the user's language.
// Every other failure text is git's own and is shown unchanged.
import i18n from "../i18n";
import { FAILURE_MARKS } from "./failureKinds";

export const CANCELLED_PREFIX = FAILURE_MARKS.cancelled;
export const NO_ANSWER_PREFIX = FAILURE_MARKS.noAnswer;
export const DIVERGED_PREFIX = FAILURE_MARKS.diverged;
export const STASH_PARTLY_APPLIED_PREFIX = FAILURE_MARKS.stashPartlyApplied;

/** Every command that talks to a remote or to the Git LFS server. */
export type NetworkKind =
  | "fetch"
  | "pull"
  | "push"
  | "pushTag"
  | "deleteRemote"
  | "submodule"
  | "lfsLocks"
  | "lfsLock"
  | "lfsUnlock"
  | "lfsPull";

const CANCELLED_KEY: Record<NetworkKind, string> = {
  fetch: "toolbar.cancelledFetch",
  pull: "toolbar.cancelledPull",
  push: "toolbar.cancelledPush",
  pushTag: "toolbar.cancelledPushTag",
  deleteRemote: "toolbar.cancelledDeleteRemote",
  submodule: "toolbar.cancelledSubmodule",
  lfsLocks: "lfsLocks.cancelled",
  lfsLock: "lfsLocks.cancelled",
  lfsUnlock: "lfsLocks.cancelled",
  lfsPull: "lfsLocks.cancelled",
};
const NO_ANSWER_KEY: Record<NetworkKind, string> = {
  fetch: "toolbar.noAnswerFetch",
  pull: "toolbar.noAnswerPull",
  push: "toolbar.noAnswerPush",
  pushTag: "toolbar.noAnswerPushTag",
  deleteRemote: "toolbar.noAnswerDeleteRemote",
  submodule: "toolbar.noAnswerSubmodule",
  lfsLocks: "lfsLocks.noAnswer",
  lfsLock: "lfsLocks.noAnswer",
  lfsUnlock: "lfsLocks.noAnswer",
  lfsPull: "lfsLocks.noAnswer",
};

/** A network command's failure: cancelled, silent past the limit, or git's text. */
export function networkFailureText(kind: NetworkKind, text: string): string {
  if (text.startsWith(CANCELLED_PREFIX)) return i18n.t(CANCELLED_KEY[kind]);
  if (text.startsWith(NO_ANSWER_PREFIX)) {
    const seconds = Number.parseInt(text.slice(NO_ANSWER_PREFIX.length), 10);
    return i18n.t(NO_ANSWER_KEY[kind], { seconds: Number.isFinite(seconds) ? seconds : 60 });
  }
  return text;
}

/** A stash pop or apply that restored the tracked changes only, with git's reason below. */
export function stashFailureText(text: string): string {
  if (!text.startsWith(STASH_PARTLY_APPLIED_PREFIX)) return text;
  return `${i18n.t("sidebar.stashPartlyApplied")}\n${text.slice(STASH_PARTLY_APPLIED_PREFIX.length)}`;
}
