// What went wrong while the persisted stores loaded or saved, for the notice
// the main window shows once: a settings file that could not be read or held
// a document of the wrong shape (kept aside unchanged, or left alone when even
// that failed), settings fields of the wrong shape that took their defaults,
// a store whose changes could not be written, and one whose newest text the
// last run could not keep.
import { create } from "zustand";

/** How a readable document was wrong: no wrapper around its fields, or a `state` that is no object. */
export type WrongShape = "unwrapped" | "stateNotObject";

export interface UnreadableFileNotice {
  storeName: string;
  /** Why the file could not be read (the reader's own text); empty for a document of the wrong shape. */
  reason: string;
  /** Where the file was kept, or null when it could not be moved and was left in place. */
  keptAs: string | null;
  /** What the store started from instead: the mirror, its defaults, or the fields the document held. */
  startedFrom: "mirror" | "defaults" | "fields";
  /** Set when the file was readable but its document had the wrong shape. */
  shape?: WrongShape;
}

/** A store whose changes could not be written to its file. */
export interface UnsavedStoreNotice {
  storeName: string;
  /** The back-end's failure, naming the file or folder. */
  reason: string;
}

/** Why the window's web content process ended before the page was loaded again. */
export type PageEndedReason = "crashed" | "memory";

interface LoadNotices {
  unreadable: UnreadableFileNotice[];
  ignoredFields: string[];
  pageEnded: PageEndedReason | null;
  unsaved: UnsavedStoreNotice[];
  /** Stores whose newest text of the last run could not be kept: the older one is shown. */
  lost: string[];
  dismissed: boolean;
  /** Clears what was shown: a later failure is a new notice of its own. */
  dismiss(): void;
}

export const useLoadNotices = create<LoadNotices>()((set) => ({
  unreadable: [],
  ignoredFields: [],
  pageEnded: null,
  unsaved: [],
  lost: [],
  dismissed: false,
  dismiss: () => set({ dismissed: true, unreadable: [], ignoredFields: [], pageEnded: null, unsaved: [], lost: [] }),
}));

export function noteUnsavedStore(notice: UnsavedStoreNotice): void {
  useLoadNotices.setState((s) => ({
    unsaved: [...s.unsaved.filter((n) => n.storeName !== notice.storeName), notice],
    dismissed: false,
  }));
}

/** The store's changes reached its file after all: its failure is no longer shown. */
export function noteStoreSaved(storeName: string): void {
  useLoadNotices.setState((s) => ({ unsaved: s.unsaved.filter((n) => n.storeName !== storeName) }));
}

export function noteLostText(storeName: string): void {
  useLoadNotices.setState((s) => ({ lost: [...s.lost.filter((n) => n !== storeName), storeName], dismissed: false }));
}

export function noteUnreadableFile(notice: UnreadableFileNotice): void {
  useLoadNotices.setState((s) => ({ unreadable: [...s.unreadable, notice], dismissed: false }));
}

export function noteIgnoredFields(fields: string[]): void {
  if (fields.length === 0) return;
  useLoadNotices.setState((s) => ({
    ignoredFields: [...s.ignoredFields, ...fields.filter((f) => !s.ignoredFields.includes(f))],
    dismissed: false,
  }));
}

/** The parameter the back-end adds to the address of a page it loaded again after its process ended. */
const PAGE_ENDED_PARAMETER = "webProcessEnded";

/**
 * Notes a reload after the web content process ended, and takes the mark off
 * the address, so that a later reload of the page does not say it again.
 */
export function notePageEnded(location: Location = window.location, history: History = window.history): void {
  const params = new URLSearchParams(location.search);
  const reason = params.get(PAGE_ENDED_PARAMETER);
  if (reason === null) return;
  params.delete(PAGE_ENDED_PARAMETER);
  const query = params.toString();
  try {
    history.replaceState(history.state, "", `${location.pathname}${query ? `?${query}` : ""}${location.hash}`);
  } catch {
    // The mark stays in the address; the notice is still shown once here.
  }
  useLoadNotices.setState({ pageEnded: reason === "memory" ? "memory" : "crashed", dismissed: false });
}
