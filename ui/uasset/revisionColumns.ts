// The revision columns of an asset window and the labels of the file's history.
import type { UassetCommit } from "./assetApi";
import { shortRevision } from "./parentCommit";

export const MAX_REVISIONS = 3;
/** A column's revision; undefined stands for the working tree. */
export type Revision = string | undefined;

export function revisionPairs(revisions: readonly Revision[]): Array<[Revision, Revision]> {
  const pairs: Array<[Revision, Revision]> = [];
  for (let i = 1; i < revisions.length; i++) pairs.push([revisions[i - 1], revisions[i]]);
  return pairs;
}

export function addRevision(revisions: readonly Revision[], history: readonly UassetCommit[]): Revision[] {
  if (revisions.length >= MAX_REVISIONS) return [...revisions];
  const last = revisions[revisions.length - 1];
  if (last !== undefined) return [...revisions, undefined];
  const inserted = history[0]?.hash ?? (revisions.length >= 2 ? revisions[revisions.length - 2] : undefined) ?? "HEAD";
  return [...revisions.slice(0, -1), inserted, undefined];
}

export function removeRevision(revisions: readonly Revision[], index: number): Revision[] {
  if (revisions.length <= 2 || index < 0 || index >= revisions.length) return [...revisions];
  return revisions.filter((_, i) => i !== index);
}

export function findHistoryEntry(history: readonly UassetCommit[], revision: Revision): UassetCommit | undefined {
  if (!revision || !/^[0-9a-f]{4,40}$/i.test(revision)) return undefined;
  const wanted = revision.toLowerCase();
  return history.find((c) => {
    const hash = c.hash.toLowerCase();
    return hash.startsWith(wanted) || wanted.startsWith(hash);
  });
}

const cut = (text: string, n: number) => (text.length > n ? `${text.slice(0, n - 1)}…` : text);

/** `parent`: the commit a "<hash>^" revision was found to name, when known. */
export function columnLabel(history: readonly UassetCommit[], revision: Revision, workingTree: string, parent?: UassetCommit): string {
  if (revision === undefined) return workingTree;
  const entry = findHistoryEntry(history, revision) ?? parent;
  return entry ? `${cut(entry.subject, 34)} · ${entry.shortHash}` : shortRevision(revision);
}

const DATE_FORMAT: Intl.DateTimeFormatOptions = { day: "2-digit", month: "short", year: "numeric" };

/** The date in the interface language, or in the default locale when that code is not a valid tag (such as "C"). */
function localDate(date: Date, locale: string | undefined): string {
  try {
    return date.toLocaleDateString(locale, DATE_FORMAT);
  } catch {
    return date.toLocaleDateString(undefined, DATE_FORMAT);
  }
}

export function historyEntryLabel(entry: UassetCommit, locale?: string): string {
  const date = new Date(entry.date);
  const shown = Number.isNaN(date.getTime()) ? entry.date : localDate(date, locale);
  return `${entry.shortHash} · ${shown} · ${cut(entry.subject, 34)}`;
}
