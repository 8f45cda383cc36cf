// The diff of one or more files as one flat list of fixed-height rows, so the
// viewer draws only the rows in view however long the diff is; rows are made
// only for the ones drawn.
import type { DiffHunk, FileDiff } from "../types";
import { modeChange, type ModeChange } from "./fileModes";
import { foldRuns, type ItemRun } from "./folding";
import { lineIndexOf, runLines, runSplitRows } from "./hunkLineIndex";
import { splitRowAt, type SplitRow } from "./pairSplitRows";

export { lineColumns } from "./hunkLineIndex";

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

/**
 * The rows of a diff, made only when asked for: a diff of hundreds of thousands
 * of lines is a few runs of line rows, so building it and scrolling through it
 * cost the same as for a short one.
 */
export interface DiffRows {
  count: number;
  rowAt(index: number): DiffRow;
  /** Pixels from the top of the first row to the top of row `index` (the total height for `count`). */
  offsetOf(index: number): number;
  /** The row at `offset` pixels from the top, within 0..count - 1. */
  indexAt(offset: number): number;
  totalSize: number;
  /** Row index of each hunk's header, by its index across all files. */
  hunkRows: number[];
  /** The widest drawn line, in monospace columns, for the width of the content. */
  longestLine: number;
}

/** A hunk's lines from `start` (or its side-by-side rows), one row each. */
interface LineRun {
  hunk: DiffHunk;
  file: FileDiff;
  fileIndex: number;
  k: string;
  form: DiffForm;
  start: number;
  count: number;
}

type Piece = DiffRow | LineRun;

const isRun = (piece: Piece): piece is LineRun => !("kind" in piece);

function runRow(run: LineRun, at: number): DiffRow {
  const i = run.start + at;
  if (run.form === "inline") return { kind: "line", key: `${run.k}l${i}`, fileIndex: run.fileIndex, file: run.file, hunk: run.hunk, lineIndex: i };
  return { kind: "split", key: `${run.k}s${i}`, fileIndex: run.fileIndex, file: run.file, hunk: run.hunk, row: splitRowAt(run.hunk.lines, i) };
}

interface Block {
  first: number;
  top: number;
  piece: Piece;
}

/** The last block whose `field` is at most `value` (blocks ascend in both fields). */
function blockAt(blocks: readonly Block[], field: "first" | "top", value: number): number {
  let low = 0;
  let high = blocks.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (blocks[mid][field] <= value) low = mid;
    else high = mid - 1;
  }
  return low;
}

class DiffRowBlocks implements DiffRows {
  private readonly blocks: Block[] = [];
  count = 0;
  totalSize = 0;

  constructor(
    readonly hunkRows: number[],
    readonly longestLine: number,
  ) {}

  add(piece: Piece): void {
    this.blocks.push({ first: this.count, top: this.totalSize, piece });
    if (isRun(piece)) {
      this.count += piece.count;
      this.totalSize += piece.count * ROW_HEIGHTS[piece.form === "inline" ? "line" : "split"];
    } else {
      this.count += 1;
      this.totalSize += ROW_HEIGHTS[piece.kind];
    }
  }

  rowAt(index: number): DiffRow {
    const block = this.blocks[blockAt(this.blocks, "first", index)];
    return isRun(block.piece) ? runRow(block.piece, index - block.first) : block.piece;
  }

  offsetOf(index: number): number {
    if (index >= this.count) return this.totalSize;
    const block = this.blocks[blockAt(this.blocks, "first", index)];
    if (!isRun(block.piece)) return block.top;
    return block.top + (index - block.first) * ROW_HEIGHTS[block.piece.form === "inline" ? "line" : "split"];
  }

  indexAt(offset: number): number {
    if (this.count === 0) return 0;
    const block = this.blocks[blockAt(this.blocks, "top", Math.max(0, offset))];
    if (!isRun(block.piece)) return block.first;
    const height = ROW_HEIGHTS[block.piece.form === "inline" ? "line" : "split"];
    const within = Math.floor((offset - block.top) / height);
    return Math.min(block.first + Math.max(0, within), block.first + block.piece.count - 1);
  }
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
  pieces: Piece[];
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
  const pieces: Piece[] = [];
  let hasFolds = false;
  // Indexed as the lines came: nothing here walks the lines themselves.
  const index = lineIndexOf(hunk.lines);
  const longest = index.longest;
  const runs: ItemRun[] = index.runs.map((run) =>
    form === "inline"
      ? { start: run.inlineRow, count: runLines(run), context: run.context }
      : { start: run.splitRow, count: runSplitRows(run), context: run.context },
  );
  for (const segment of foldRuns(runs, keep, expanded)) {
    if (segment.kind === "folded") {
      hasFolds = true;
      pieces.push({ kind: "fold", key: `${k}z${segment.runStart}`, fileIndex, globalIndex: g, runStart: segment.runStart, count: segment.count });
    } else if (segment.end > segment.start) {
      pieces.push({ hunk, file, fileIndex, k, form, start: segment.start, count: segment.end - segment.start });
    }
  }
  const body = { form, keep, expanded, path: file.path, fileIndex, globalIndex: g, hasFolds, pieces, longest };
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
  const hunkRows: number[] = [];
  const pieces: Piece[] = [];
  let count = 0;
  let longestLine = 0;
  let globalIndex = 0;
  const add = (piece: Piece) => {
    pieces.push(piece);
    count += isRun(piece) ? piece.count : 1;
  };
  files.forEach((file, fileIndex) => {
    if (fileIndex > 0 && !frameless) add({ kind: "gap", key: `g${fileIndex}` });
    add({ kind: "file", key: `f${fileIndex}`, file, fileIndex });
    const mode = modeChange(file);
    if (mode) add({ kind: "mode", key: `m${fileIndex}`, fileIndex, change: mode });
    // A change of mode alone is the whole change: no "no changes" note under it.
    if (file.hunks.length === 0 && !mode) add({ kind: "note", key: `n${fileIndex}`, fileIndex, text: emptyFileText(file) });
    file.hunks.forEach((hunk, hunkIndex) => {
      const g = globalIndex++;
      const k = `h${hunkId(hunk)}`;
      const folded = state.foldedHunks.has(g);
      hunkRows[g] = count;
      add({ kind: "hunk", key: k, fileIndex, file, hunk, hunkIndex, globalIndex: g, folded });
      const body = bodyRows(hunk, g, k, file, fileIndex, form, keep, state.expandedRuns.get(g) ?? NO_RUNS);
      if (body.longest > longestLine) longestLine = body.longest;
      if (folded) return;
      for (const piece of body.pieces) add(piece);
    });
  });
  const rows = new DiffRowBlocks(hunkRows, longestLine);
  for (const piece of pieces) rows.add(piece);
  return rows;
}

export function countHunks(files: readonly FileDiff[]): number {
  return files.reduce((sum, f) => sum + f.hunks.length, 0);
}
