// Lines removed and added again that differ only in a carriage return at
// their end: a change of line endings, which otherwise looks like identical
// lines taken out and put back. The back-end marks the hunks it parsed; lines
// that still hold their carriage return are compared here.
import type { DiffHunk } from "../types";

export interface LineEndingChange {
  from: "LF" | "CRLF";
  to: "LF" | "CRLF";
}

const endsInCr = (content: string) => content.charCodeAt(content.length - 1) === 13;
const ending = (content: string) => (content.endsWith("\r") ? "CRLF" : "LF");
const withoutCr = (content: string) => (content.endsWith("\r") ? content.slice(0, -1) : content);

/** The line-ending change of a hunk's first removed-and-added pair that differs only in it, if any. */
export function lineEndingChange(hunk: DiffHunk): LineEndingChange | undefined {
  // git's text had the carriage returns, which the lines' contents leave out: the back-end says what it saw.
  if (hunk.line_endings) return hunk.line_endings;
  const lines = hunk.lines;
  for (let i = 0; i < lines.length; ) {
    if (lines[i].line_type !== "remove") {
      i++;
      continue;
    }
    const removedStart = i;
    while (i < lines.length && lines[i].line_type === "remove") i++;
    const addedStart = i;
    while (i < lines.length && lines[i].line_type === "add") i++;
    const pairs = Math.min(addedStart - removedStart, i - addedStart);
    for (let k = 0; k < pairs; k++) {
      const old = lines[removedStart + k].content;
      const now = lines[addedStart + k].content;
      // Only a pair where one side ends in a carriage return can differ in it alone.
      if ((endsInCr(old) || endsInCr(now)) && old !== now && withoutCr(old) === withoutCr(now)) return { from: ending(old), to: ending(now) };
    }
  }
  return undefined;
}

const cache = new WeakMap<DiffHunk, LineEndingChange | null>();

export function cachedLineEndingChange(hunk: DiffHunk): LineEndingChange | undefined {
  let found = cache.get(hunk);
  if (found === undefined) {
    found = lineEndingChange(hunk) ?? null;
    cache.set(hunk, found);
  }
  return found ?? undefined;
}
