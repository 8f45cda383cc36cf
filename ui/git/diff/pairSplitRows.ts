import type { DiffHunk, DiffLine } from "../types";
import { lineIndexOf, runAtRow } from "./hunkLineIndex";

export type SplitCellKind = "context" | "remove" | "add" | "empty";

export interface SplitCell {
  lineNo: number | null;
  content: string;
  kind: SplitCellKind;
  /** Index of the line in its hunk, for highlighting; none for an empty cell. */
  lineIndex: number | null;
}

export interface SplitRow {
  left: SplitCell;
  right: SplitCell;
}

const EMPTY: SplitCell = { lineNo: null, content: "", kind: "empty", lineIndex: null };

/**
 * Side-by-side row `row` of a hunk, made when it is drawn: removed lines are
 * paired with the added lines right after them, context is on both sides.
 */
export function splitRowAt(lines: readonly DiffLine[], row: number): SplitRow {
  const run = runAtRow(lineIndexOf(lines), "splitRow", row);
  const k = row - run.splitRow;
  if (run.context) {
    const i = run.start + k;
    const line = lines[i];
    return {
      left: { lineNo: line.old_line_no, content: line.content, kind: "context", lineIndex: i },
      right: { lineNo: line.new_line_no, content: line.content, kind: "context", lineIndex: i },
    };
  }
  const r = k < run.removed ? run.start + k : -1;
  const a = k < run.added ? run.start + run.removed + k : -1;
  return {
    left: r >= 0 ? { lineNo: lines[r].old_line_no, content: lines[r].content, kind: "remove", lineIndex: r } : EMPTY,
    right: a >= 0 ? { lineNo: lines[a].new_line_no, content: lines[a].content, kind: "add", lineIndex: a } : EMPTY,
  };
}

/** Every side-by-side row of a hunk. */
export function pairSplitRows(hunk: Pick<DiffHunk, "lines">): SplitRow[] {
  const count = lineIndexOf(hunk.lines).splitRows;
  return Array.from({ length: count }, (_, row) => splitRowAt(hunk.lines, row));
}
