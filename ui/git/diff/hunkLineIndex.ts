// What the viewer needs to know of a hunk's lines as a whole (its runs of
// context and changes, its widest line, a change of line endings), worked out
// as the lines arrive: a diff read in parts is indexed part by part, so showing
// it never walks all its lines at once.
import type { DiffLine } from "../types";
import { drawnColumns } from "./drawnWidth";
import { SHORTENED_MARK_COLUMNS, isLongLine, visiblePart } from "./longLines";

export interface LineEndingChange {
  from: "LF" | "CRLF";
  to: "LF" | "CRLF";
}

/**
 * A run of context lines, or a block of removed lines followed by the added
 * lines paired with them side by side.
 */
export interface LineRun {
  /** The run's first line in the hunk. */
  start: number;
  context: boolean;
  /** Context lines, or the block's removed lines. */
  removed: number;
  /** The block's added lines (none in a context run). */
  added: number;
  /** The run's first row inline and side by side. */
  inlineRow: number;
  splitRow: number;
}

export const runLines = (run: LineRun) => run.removed + run.added;
export const runSplitRows = (run: LineRun) => (run.context ? run.removed : Math.max(run.removed, run.added));

// Tabs and characters outside the narrow ranges are the only ones whose drawn width is not one column.
const NOT_ONE_COLUMN = /[\t\u1100-\uffff]/;

/** The columns a line takes as drawn: shortened when long, tabs and wide characters counted as shown. */
export function lineColumns(content: string): number {
  const shown = visiblePart(content);
  const columns = NOT_ONE_COLUMN.test(shown) ? drawnColumns(shown) : shown.length;
  return isLongLine(content) ? columns + SHORTENED_MARK_COLUMNS : columns;
}

const endsInCr = (content: string) => content.charCodeAt(content.length - 1) === 13;
const ending = (content: string) => (endsInCr(content) ? "CRLF" : "LF");
const withoutCr = (content: string) => (endsInCr(content) ? content.slice(0, -1) : content);

/** The change of line endings between a removed line and the added line paired with it, when that is all that changed. */
export function endingOnlyChange(old: string, now: string): LineEndingChange | undefined {
  // Only a pair where one side ends in a carriage return can differ in it alone.
  if ((endsInCr(old) || endsInCr(now)) && old !== now && withoutCr(old) === withoutCr(now)) return { from: ending(old), to: ending(now) };
  return undefined;
}

export class HunkLineIndex {
  readonly runs: LineRun[] = [];
  /** Lines indexed so far. */
  indexed = 0;
  /** The widest line as drawn, in monospace columns. */
  longest = 0;
  /** The first removed-and-added pair that differs only in its line ending. */
  lineEnding: LineEndingChange | undefined;

  /** Takes in the lines that came since the last call. */
  extend(lines: readonly DiffLine[]): void {
    for (let i = this.indexed; i < lines.length; i++) this.add(lines, i);
    this.indexed = lines.length;
  }

  get inlineRows(): number {
    const last = this.runs[this.runs.length - 1];
    return last ? last.inlineRow + runLines(last) : 0;
  }

  get splitRows(): number {
    const last = this.runs[this.runs.length - 1];
    return last ? last.splitRow + runSplitRows(last) : 0;
  }

  private add(lines: readonly DiffLine[], i: number): void {
    const line = lines[i];
    const width = lineColumns(line.content);
    if (width > this.longest) this.longest = width;
    const last = this.runs[this.runs.length - 1];
    const context = line.line_type === "context";
    if (context && last?.context) {
      last.removed++;
      return;
    }
    if (line.line_type === "remove" && last && !last.context && last.added === 0) {
      last.removed++;
      return;
    }
    if (line.line_type === "add" && last && !last.context) {
      last.added++;
      if (!this.lineEnding && last.added <= last.removed) {
        this.lineEnding = endingOnlyChange(lines[last.start + last.added - 1].content, line.content);
      }
      return;
    }
    this.runs.push({
      start: i,
      context,
      removed: line.line_type === "add" ? 0 : 1,
      added: line.line_type === "add" ? 1 : 0,
      inlineRow: this.inlineRows,
      splitRow: this.splitRows,
    });
  }
}

const indexes = new WeakMap<readonly DiffLine[], HunkLineIndex>();

/** The index of a hunk's lines, brought up to all the lines the array now holds. */
export function lineIndexOf(lines: readonly DiffLine[]): HunkLineIndex {
  let index = indexes.get(lines);
  if (!index) {
    index = new HunkLineIndex();
    indexes.set(lines, index);
  }
  if (index.indexed !== lines.length) index.extend(lines);
  return index;
}

/** The run holding row `row` (inline or side by side), by a binary search. */
export function runAtRow(index: HunkLineIndex, field: "inlineRow" | "splitRow", row: number): LineRun {
  const runs = index.runs;
  let low = 0;
  let high = runs.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (runs[mid][field] <= row) low = mid;
    else high = mid - 1;
  }
  return runs[low];
}
