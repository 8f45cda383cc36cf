// The working-tree status read from its JSON text in steps: a status of a
// hundred thousand files is megabytes of text, which JSON.parse reads in one
// task that holds the window. Each list's text is cut between its entries (its
// strings walked through, so nothing inside a name is taken for a cut), and
// each piece of a few thousand entries is read in a step of its own (see
// stepsInSlices). Text of another shape than the status writer's is read whole.
import { runInSlices, type Steps } from "../lib/stepsInSlices";
import { conflictEntry, statusEntry, statusFromReply } from "./fileStatusEntries";
import type { FileStatus, WorkingDirStatus } from "./types";

/** Entries read in one step. */
export const ENTRIES_PER_PIECE = 2000;

const LISTS = ["staged", "unstaged", "untracked", "conflicted"] as const;
/**
 * Where the `count`-th entry after `from` ends in a list's text (the index of the
 * comma after it), or the text's length: strings are walked through with their
 * escapes, so no quote, comma or bracket inside a name is taken for the list's own.
 */
function entriesEnd(body: string, from: number, count: number): number {
  let depth = 0;
  let inString = false;
  for (let i = from; i < body.length; i++) {
    const c = body.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++; // a backslash escapes the next character
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) inString = true;
    else if (c === 0x7b || c === 0x5b) depth++;
    else if (c === 0x7d || c === 0x5d) depth--;
    else if (c === 0x2c && depth === 0 && --count === 0) return i;
  }
  return body.length;
}

/** The entries of one list's text (what stands between its brackets), a piece per step. */
function* listSteps<T>(body: string, read: (piece: unknown[]) => T[]): Steps<T[]> {
  const entries: T[] = [];
  for (let start = 0; start < body.length; ) {
    const end = entriesEnd(body, start, ENTRIES_PER_PIECE);
    for (const entry of read(JSON.parse(`[${body.slice(start, end)}]`))) entries.push(entry);
    start = end + 1;
    yield;
  }
  return entries;
}

/** Where the last list ends: before the byte forms of untracked names, else before the closing brace. */
function lastListEnd(text: string, from: number): number {
  const named = text.indexOf('],"untracked_raw_paths":{', from);
  if (named >= 0) return named;
  return text.endsWith("]}") ? text.length - 2 : -1;
}

/** The status in `text`, as the store keeps it (see statusFromReply), read a piece per step. */
export function* statusSteps(text: string): Steps<WorkingDirStatus> {
  const bodies: string[] = [];
  let at = 0;
  for (let i = 0; i < LISTS.length; i++) {
    const opening = `${i === 0 ? "{" : "],"}"${LISTS[i]}":[`;
    if (!text.startsWith(opening, at)) return statusFromReply(JSON.parse(text) as WorkingDirStatus);
    const start = at + opening.length;
    const closing = i + 1 < LISTS.length ? text.indexOf(`],"${LISTS[i + 1]}":[`, start) : lastListEnd(text, start);
    if (closing < start) return statusFromReply(JSON.parse(text) as WorkingDirStatus);
    bodies.push(text.slice(start, closing));
    at = closing;
  }
  // What follows the lists: the byte forms of untracked names, or nothing.
  const tail = text.slice(at + 1);
  const rest = (tail === "}" ? {} : JSON.parse(`{${tail.slice(1)}`)) as Pick<WorkingDirStatus, "untracked_raw_paths">;
  const records = (piece: unknown[]) => (piece as FileStatus[]).map(statusEntry);
  const names = (piece: unknown[]) => piece as string[];
  const staged = yield* listSteps(bodies[0], records);
  const unstaged = yield* listSteps(bodies[1], records);
  const untracked = yield* listSteps(bodies[2], names);
  const conflicted = yield* listSteps(bodies[3], (piece) => (piece as FileStatus[]).map(conflictEntry));
  return { staged, unstaged, untracked, conflicted, ...(rest.untracked_raw_paths ? { untracked_raw_paths: rest.untracked_raw_paths } : {}) };
}

/** The status in `text`, read in slices that leave the page its turns. */
export async function readStatusText(text: string): Promise<WorkingDirStatus> {
  return (await runInSlices(statusSteps(text)))!;
}
