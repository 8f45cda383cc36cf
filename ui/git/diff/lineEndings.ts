// Lines removed and added again that differ only in a carriage return at
// their end: a change of line endings, which otherwise looks like identical
// lines taken out and put back. The back-end marks the hunks it parsed; lines
// that still hold their carriage return are compared as they are indexed.
import type { DiffHunk } from "../types";
import { lineIndexOf, type LineEndingChange } from "./hunkLineIndex";

export type { LineEndingChange } from "./hunkLineIndex";

/** The line-ending change of a hunk's first removed-and-added pair that differs only in it, if any. */
export function lineEndingChange(hunk: DiffHunk): LineEndingChange | undefined {
  // git's text had the carriage returns, which the lines' contents leave out: the back-end says what it saw.
  return hunk.line_endings ?? lineIndexOf(hunk.lines).lineEnding;
}

export const cachedLineEndingChange = lineEndingChange;
