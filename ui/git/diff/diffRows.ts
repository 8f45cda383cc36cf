// The diff of one or more files as one flat list of fixed-height rows, so the
// viewer draws only the rows in view however long the diff is.
import type { DiffHunk, FileDiff } from "../types";
import { drawnColumns } from "./drawnWidth";
import { modeChange, type ModeChange } from "./fileModes";
import { foldSegments } from "./folding";
import { SHORTENED_MARK_COLUMNS, isLongLine, visiblePart } from "./longLines";
import { pairSplitRows, type SplitRow } from "./pairSplitRows";

export type DiffForm = "inline" | "split";

export type DiffRow =
  | { kind: "gap"; key: string }
  | { kind: "file"; key: string; file: FileDiff; fileIndex: number }
  | { kind: "note"; key: string; fileIndex: number; text: string }
  | { kind: "mode"; key: string; fileIndex: number; change: ModeChange }
  | { kind: "hunk"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; hunkIndex: number; globalIndex: number; folded: boolean }
  | { kind: "line"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; lineIndex: number }
  | { kind: "split"; key: string; fileIndex: number; file: FileDiff; hunk: DiffHunk; row: SplitRow }
  | { kind: "fold"; key: string; fileIndex: number; globalIndex: number; runStart: number; count: number };

export const ROW_HEIGHTS: Record<DiffRow["kind"], number> = {
  gap: 16,
  file: 36,
  note: 40,
  mode: 28,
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
  /** The widest drawn line, in monospace columns, for the width of the content. */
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

/** The text-table key of the note shown for a file without hunks. */
export function emptyFileText(file: FileDiff): string {
  if (file.is_binary) return "diff.binaryNoText";
  if (file.status === "added") return "diff.newFileNotShown";
  if (file.status === "deleted") return "diff.fileDeleted";
  if (file.status === "renamed") return "diff.fileRenamedNoChanges";
  return "diff.noChanges";
}

const NO_RUNS: ReadonlySet<number> = new Set();

// Tabs and characters outside the narrow ranges are the only ones whose drawn width is not one column.
const NOT_ONE_COLUMN = /[\t\u1100-\uffff]/;

/** The columns a line takes as drawn: shortened when long, tabs and wide characters counted as shown. */
export function lineColumns(content: string): number {
  const shown = visiblePart(content);
  const columns = NOT_ONE_COLUMN.test(shown) ? drawnColumns(shown) : shown.length;
  return isLongLine(content) ? columns + SHORTENED_MARK_COLUMNS : columns;
}

// A hunk's rows keep their keys while the hunk object stays, so a diff that
// lost one hunk redraws only the rows that came or went.
const hunkIds = new WeakMap<DiffHunk, number>();
let nextHunkId = 0;
function hunkId(hunk: DiffHunk): number {
  let id = hunkIds.get(hunk);
  if (id === undefined) {
    id = nextHunkId++;
    hunkIds.set(hunk, id);
  }
  return id;
}

interface HunkBody {
  form: DiffForm;
  keep: number;
  expanded: ReadonlySet<number>;
  path: string;
  fileIndex: number;
  /** The hunk's index across all files, where its rows name it (fold bars). */
  globalIndex: number;
  hasFolds: boolean;
  rows: DiffRow[];
  longest: number;
}

// The rows under each hunk's header, kept while the hunk object stays: a diff
// that only lost a hunk builds again from them instead of from every line.
const bodies = new WeakMap<DiffHunk, HunkBody>();

function bodyRows(
  hunk: DiffHunk,
  g: number,
  k: string,
  file: FileDiff,
  fileIndex: number,
  form: DiffForm,
  keep: number,
  expanded: ReadonlySet<number>,
): HunkBody {
  const known = bodies.get(hunk);
  if (
    known && known.form === form && known.keep === keep && known.expanded === expanded &&
    known.path === file.path && known.fileIndex === fileIndex && (!known.hasFolds || known.globalIndex === g)
  ) {
    return known;
  }
  const rows: DiffRow[] = [];
  let longest = 0;
  let hasFolds = false;
  for (const line of hunk.lines) {
    const width = lineColumns(line.content);
    if (width > longest) longest = width;
  }
  if (form === "inline") {
    const lines = hunk.lines;
    for (const segment of foldSegments(lines.length, (i) => lines[i].line_type === "context", keep, expanded)) {
      if (segment.kind === "folded") {
        hasFolds = true;
        rows.push({ kind: "fold", key: `${k}z${segment.runStart}`, fileIndex, globalIndex: g, runStart: segment.runStart, count: segment.count });
      } else {
        for (let i = segment.start; i < segment.end; i++) {
          rows.push({ kind: "line", key: `${k}l${i}`, fileIndex, file, hunk, lineIndex: i });
        }
      }
    }
  } else {
    const pairs = splitRowsOf(hunk);
    const isContext = (i: number) => pairs[i].left.kind === "context" && pairs[i].right.kind === "context";
    for (const segment of foldSegments(pairs.length, isContext, keep, expanded)) {
      if (segment.kind === "folded") {
        hasFolds = true;
        rows.push({ kind: "fold", key: `${k}z${segment.runStart}`, fileIndex, globalIndex: g, runStart: segment.runStart, count: segment.count });
      } else {
        for (let i = segment.start; i < segment.end; i++) {
          rows.push({ kind: "split", key: `${k}s${i}`, fileIndex, file, hunk, row: pairs[i] });
        }
      }
    }
  }
  const body = { form, keep, expanded, path: file.path, fileIndex, globalIndex: g, hasFolds, rows, longest };
  bodies.set(hunk, body);
  return body;
}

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
    const mode = modeChange(file);
    if (mode) rows.push({ kind: "mode", key: `m${fileIndex}`, fileIndex, change: mode });
    // A change of mode alone is the whole change: no "no changes" note under it.
    if (file.hunks.length === 0 && !mode) rows.push({ kind: "note", key: `n${fileIndex}`, fileIndex, text: emptyFileText(file) });
    file.hunks.forEach((hunk, hunkIndex) => {
      const g = globalIndex++;
      const k = `h${hunkId(hunk)}`;
      const folded = state.foldedHunks.has(g);
      hunkRows[g] = rows.length;
      rows.push({ kind: "hunk", key: k, fileIndex, file, hunk, hunkIndex, globalIndex: g, folded });
      const body = bodyRows(hunk, g, k, file, fileIndex, form, keep, state.expandedRuns.get(g) ?? NO_RUNS);
      if (body.longest > longestLine) longestLine = body.longest;
      if (folded) return;
      for (const row of body.rows) rows.push(row);
    });
  });
  return { rows, hunkRows, longestLine };
}

export function countHunks(files: readonly FileDiff[]): number {
  return files.reduce((sum, f) => sum + f.hunks.length, 0);
}
