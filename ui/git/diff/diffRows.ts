// The diff of one or more files as one flat list of fixed-height rows, so the
// viewer draws only the rows in view however long the diff is.
import type { DiffHunk, FileDiff } from "../types";
import { foldSegments } from "./folding";
import { pairSplitRows, type SplitRow } from "./pairSplitRows";

export type DiffForm = "inline" | "split";

export type DiffRow =
  | { kind: "gap"; key: string }
  | { kind: "file"; key: string; file: FileDiff; fileIndex: number }
  | { kind: "note"; key: string; fileIndex: number; text: string }
  | { kind: "hunk"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; hunkIndex: number; globalIndex: number; folded: boolean }
  | { kind: "line"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; lineIndex: number }
  | { kind: "split"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; row: SplitRow }
  | { kind: "fold"; key: string; fileIndex: number; globalIndex: number; runStart: number; count: number };

export const ROW_HEIGHTS: Record<DiffRow["kind"], number> = {
  gap: 16,
  file: 36,
  note: 40,
  hunk: 26,
  line: 20,
  split: 20,
  fold: 24,
};

/** Folded hunks and expanded runs, by the hunk's index across all files. */
export interface FoldState {
  foldedHunks: ReadonlySet<number>;
  expandedRuns: ReadonlyMap<number, ReadonlySet<number>>;
}

export interface DiffRows {
  rows: DiffRow[];
  /** Row index of each hunk's header, by its index across all files. */
  hunkRows: number[];
  /** The longest text of a line, in characters, for the width of the content. */
  longestLine: number;
}

const splitCache = new WeakMap<DiffHunk, SplitRow[]>();

export function splitRowsOf(hunk: DiffHunk): SplitRow[] {
  let rows = splitCache.get(hunk);
  if (!rows) {
    rows = pairSplitRows(hunk);
    splitCache.set(hunk, rows);
  }
  return rows;
}

export function emptyFileText(file: FileDiff): string {
  if (file.is_binary) return "Binary file (no text diff available)";
  if (file.status === "added") return "New file (content not shown in hunk view)";
  if (file.status === "deleted") return "File deleted";
  if (file.status === "renamed") return "File renamed (no content changes)";
  return "No changes to display";
}

const NO_RUNS: ReadonlySet<number> = new Set();

export function buildDiffRows(
  files: readonly FileDiff[],
  form: DiffForm,
  keep: number,
  state: FoldState,
  frameless: boolean,
): DiffRows {
  const rows: DiffRow[] = [];
  const hunkRows: number[] = [];
  let longestLine = 0;
  let globalIndex = 0;
  files.forEach((file, fileIndex) => {
    if (fileIndex > 0 && !frameless) rows.push({ kind: "gap", key: `g${fileIndex}` });
    rows.push({ kind: "file", key: `f${fileIndex}`, file, fileIndex });
    if (file.hunks.length === 0) rows.push({ kind: "note", key: `n${fileIndex}`, fileIndex, text: emptyFileText(file) });
    file.hunks.forEach((hunk, hunkIndex) => {
      const g = globalIndex++;
      const folded = state.foldedHunks.has(g);
      hunkRows[g] = rows.length;
      rows.push({ kind: "hunk", key: `h${g}`, fileIndex, file, hunk, hunkIndex, globalIndex: g, folded });
      for (const line of hunk.lines) if (line.content.length > longestLine) longestLine = line.content.length;
      if (folded) return;
      const expanded = state.expandedRuns.get(g) ?? NO_RUNS;
      if (form === "inline") {
        const lines = hunk.lines;
        for (const segment of foldSegments(lines.length, (i) => lines[i].line_type === "context", keep, expanded)) {
          if (segment.kind === "folded") {
            rows.push({ kind: "fold", key: `h${g}z${segment.runStart}`, fileIndex, globalIndex: g, runStart: segment.runStart, count: segment.count });
          } else {
            for (let i = segment.start; i < segment.end; i++) {
              rows.push({ kind: "line", key: `h${g}l${i}`, fileIndex, file, hunk, lineIndex: i });
            }
          }
        }
      } else {
        const pairs = splitRowsOf(hunk);
        const isContext = (i: number) => pairs[i].left.kind === "context" && pairs[i].right.kind === "context";
        for (const segment of foldSegments(pairs.length, isContext, keep, expanded)) {
          if (segment.kind === "folded") {
            rows.push({ kind: "fold", key: `h${g}z${segment.runStart}`, fileIndex, globalIndex: g, runStart: segment.runStart, count: segment.count });
          } else {
            for (let i = segment.start; i < segment.end; i++) {
              rows.push({ kind: "split", key: `h${g}s${i}`, fileIndex, file, hunk, row: pairs[i] });
            }
          }
        }
      }
    });
  });
  return { rows, hunkRows, longestLine };
}

export function countHunks(files: readonly FileDiff[]): number {
  return files.reduce((sum, f) => sum + f.hunks.length, 0);
}
