// Where two shown values differ, so that a change inside a long value can be seen.

/** The two values split into the text they share before and after, and the part of each between. */
export interface ValueDifference {
  before: string;
  old: string;
  new: string;
  after: string;
}

/**
 * The tokens a value is read in: a number (with its sign, decimals and exponent, and any letters
 * and digits joined to it, as a digest has), a word, a run of white space, or one other character.
 * A difference is marked between tokens only, so a number or a digest is marked whole.
 */
const TOKEN = /[+-]?\d+(?:\.\d+)*(?:[eE][+-]?\d+)?[\p{L}\p{N}_]*|[\p{L}\p{N}_]+|\s+|[\s\S]/gu;

/** The offsets (in code units) where a token of the value begins, and its end. */
function tokenBoundaries(value: string): Set<number> {
  const boundaries = new Set<number>([value.length]);
  for (const match of value.matchAll(TOKEN)) boundaries.add(match.index);
  return boundaries;
}

export function valueDifference(oldValue: string, newValue: string): ValueDifference {
  let start = 0;
  const shortest = Math.min(oldValue.length, newValue.length);
  while (start < shortest && oldValue[start] === newValue[start]) start++;
  let end = 0;
  while (end < shortest - start && oldValue[oldValue.length - 1 - end] === newValue[newValue.length - 1 - end]) end++;
  if (oldValue !== newValue) {
    const oldBounds = tokenBoundaries(oldValue);
    const newBounds = tokenBoundaries(newValue);
    while (start > 0 && !(oldBounds.has(start) && newBounds.has(start))) start--;
    while (end > 0 && !(oldBounds.has(oldValue.length - end) && newBounds.has(newValue.length - end))) end--;
  }
  return {
    before: oldValue.slice(0, start),
    old: oldValue.slice(start, oldValue.length - end),
    new: newValue.slice(start, newValue.length - end),
    after: oldValue.slice(oldValue.length - end),
  };
}

/** How many characters of shared text stand before a difference in a value cell. */
export const SHARED_LEAD = 12;

/** The shared text before a difference as a cell shows it: its end, after an ellipsis when cut. */
export function sharedLead(before: string): string {
  return before.length > SHARED_LEAD ? `…${before.slice(-SHARED_LEAD)}` : before;
}

/** A value as written: spaces and tabs kept, line breaks shown as marks so the row stays one line. */
export function asWritten(text: string): string {
  return text.replace(/\r\n|\r|\n/g, "↵");
}
