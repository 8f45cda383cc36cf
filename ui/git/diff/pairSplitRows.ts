import type { DiffHunk } from "../types";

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

/** Side-by-side rows: removed lines paired with the added lines right after them, context on both sides. */
export function pairSplitRows(hunk: Pick<DiffHunk, "lines">): SplitRow[] {
  const rows: SplitRow[] = [];
  const lines = hunk.lines;
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (line.line_type === "context") {
      rows.push({
        left: { lineNo: line.old_line_no, content: line.content, kind: "context", lineIndex: i },
        right: { lineNo: line.new_line_no, content: line.content, kind: "context", lineIndex: i },
      });
      i++;
      continue;
    }
    const removedStart = i;
    while (i < lines.length && lines[i].line_type === "remove") i++;
    const addedStart = i;
    while (i < lines.length && lines[i].line_type === "add") i++;
    const removed = addedStart - removedStart;
    const added = i - addedStart;
    for (let k = 0; k < Math.max(removed, added); k++) {
      const r = k < removed ? removedStart + k : -1;
      const a = k < added ? addedStart + k : -1;
      rows.push({
        left: r >= 0 ? { lineNo: lines[r].old_line_no, content: lines[r].content, kind: "remove", lineIndex: r } : EMPTY,
        right: a >= 0 ? { lineNo: lines[a].new_line_no, content: lines[a].content, kind: "add", lineIndex: a } : EMPTY,
      });
    }
  }
  return rows;
}
