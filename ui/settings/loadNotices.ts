// What went wrong while the persisted stores loaded, for the notice the main
// window shows once: a settings file that could not be read (kept aside
// unchanged, or left alone when even that failed) and settings fields of the
// wrong shape that took their defaults.
import { create } from "zustand";

export interface UnreadableFileNotice {
  storeName: string;
  /** Why the file could not be read (the reader's own text). */
  reason: string;
  /** Where the file was kept, or null when it could not be moved and was left in place. */
  keptAs: string | null;
  /** The copy the store started from instead. */
  startedFrom: "mirror" | "defaults";
}

/** Why the window's web content process ended before the page was loaded again. */
export type PageEndedReason = "crashed" | "memory";

interface LoadNotices {
  unreadable: UnreadableFileNotice[];
  ignoredFields: string[];
  pageEnded: PageEndedReason | null;
  dismissed: boolean;
  dismiss(): void;
}

export const useLoadNotices = create<LoadNotices>()((set) => ({
  unreadable: [],
  ignoredFields: [],
  pageEnded: null,
  dismissed: false,
  dismiss: () => set({ dismissed: true }),
}));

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

export function resetLoadNoticesForTests(): void {
  useLoadNotices.setState({ unreadable: [], ignoredFields: [], pageEnded: null, dismissed: false });
}
