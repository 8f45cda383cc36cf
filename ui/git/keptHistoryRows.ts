// What a refresh of the history keeps of the rows already loaded. A refresh reads
// the first page only; the loaded rows after that page's last commit stay, as the
// rows of the new walk that follow it, once git's ids for those places say they
// are still the same commits. Rows from the first that differ on are dropped and
// read again as the user scrolls to them.
import type { HistoryCommit } from "./repoTypes";

/** The loaded rows after the fresh page's last commit, or none when the page ends the history or that commit is not loaded. */
export function rowsAfterPage(loaded: readonly HistoryCommit[], page: readonly HistoryCommit[], pageWasFull: boolean): HistoryCommit[] {
  if (!pageWasFull || page.length === 0 || loaded.length === 0) return [];
  const last = page[page.length - 1].hash;
  const at = loaded.findIndex((c) => c.hash === last);
  return at < 0 ? [] : loaded.slice(at + 1);
}

/** How many of `kept`, from the first, are the commits `ids` names at the same places. */
export function rowsStillInPlace(kept: readonly HistoryCommit[], ids: readonly string[]): number {
  const length = Math.min(kept.length, ids.length);
  for (let i = 0; i < length; i++) if (kept[i].hash !== ids[i]) return i;
  return length;
}
