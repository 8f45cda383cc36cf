// What a refresh of the history keeps of the rows already loaded. A refresh reads
// the first page only; the loaded rows after that page's last commit stay, as the
// rows of the new walk that follow it, once git's ids for those places say they
// are still the same commits. Rows from the first that differ on are dropped and
// read again as the user scrolls to them.
import type { CommitHistory } from "./commitHistory";

/** Where the loaded rows after the fresh page's last commit begin; the loaded length when none stay (the page ends the history, or that commit is not loaded). */
export function keptRowsStart(loaded: CommitHistory, pageLast: string | undefined, pageWasFull: boolean): number {
  if (!pageWasFull || pageLast === undefined || loaded.length === 0) return loaded.length;
  const at = loaded.indexOf(pageLast);
  return at < 0 ? loaded.length : at + 1;
}

/** How many of the rows from `from` on, from the first, are the commits `ids` names at the same places. */
export function rowsStillInPlace(history: CommitHistory, from: number, ids: readonly string[]): number {
  const length = Math.min(history.length - from, ids.length);
  for (let i = 0; i < length; i++) if (history.hashAt(from + i) !== ids[i]) return i;
  return Math.max(0, length);
}
