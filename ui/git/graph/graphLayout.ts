// Lane assignment of the commit graph: turns the loaded history, newest
// first, into one drawing record per row. A lane expects the next commit of
// its line; expectations only ever name loaded commits, so a line whose next
// commit has not been paged in yet stops at its last loaded commit.
//
// Paging: `GraphLayoutBuilder.extend` continues the saved layout with the
// next page instead of laying out the whole history again. The only thing an
// earlier row can learn from a later page is that a parent it found missing
// has now arrived; such rows keep a copy of the lanes as they were before
// them, and the layout is redone from the earliest of them whose parent came.
// The result is always the same as one layout of all the commits at once.
//
// Rows are laid out only as far as they are asked for (`layOutTo`): a row's
// lanes depend only on the rows above it and on which commits are loaded, so
// the rows above the view are all a refreshed history needs, however long it is.
import type { BranchHeads } from "../types";
import { commitColor } from "./refLabels";
import { LaidOutRows } from "./laidOutRows";

export interface GraphInputCommit {
  hash: string;
  parents: readonly string[];
}

export interface LaneColor {
  lane: number;
  color: string;
}

export interface LaneCurve {
  from: number;
  to: number;
  color: string;
}

export interface GraphRow {
  nodeColumn: number;
  nodeColor: string;
  /** Lanes drawn straight through the whole row. */
  activeColumns: LaneColor[];
  /** Lanes that end in this row's node, curving in from the top. */
  mergesFromAbove: LaneCurve[];
  /** Curves from the node down to the lanes of its further parents. */
  mergesGoingDown: LaneCurve[];
  hasLineAboveNode: boolean;
  hasLineBelowNode: boolean;
}

export interface GraphLayout {
  /** The drawing record of a laid-out row; undefined for a row not laid out. */
  rowAt(index: number): GraphRow | undefined;
  /** How many rows are laid out. */
  rowCount: number;
  maxColumns: number;
}

/** The commits a layout reads, by row: the loaded history, or a list of commits. */
export interface GraphSource {
  readonly length: number;
  hashAt(row: number): string;
  parentCount(row: number): number;
  /** The row of the `k`th parent, -1 when it is not among the rows before `before`. */
  parentRow(row: number, k: number, before: number): number;
  parentHash(row: number, k: number): string;
}

/** A list of commits read as a source, each hash at its first row. */
class ListSource implements GraphSource {
  private readonly commits: GraphInputCommit[] = [];
  private readonly rows = new Map<string, number>();

  get length(): number {
    return this.commits.length;
  }

  push(commit: GraphInputCommit) {
    if (!this.rows.has(commit.hash)) this.rows.set(commit.hash, this.commits.length);
    this.commits.push(commit);
  }

  hashAt(row: number): string {
    return this.commits[row].hash;
  }

  parentCount(row: number): number {
    return this.commits[row].parents.length;
  }

  parentRow(row: number, k: number, before: number): number {
    const at = this.rows.get(this.commits[row].parents[k]);
    return at !== undefined && at < before ? at : -1;
  }

  parentHash(row: number, k: number): string {
    return this.commits[row].parents[k];
  }
}

interface Lane {
  /** The row of the commit the lane's line goes on to. */
  expects: number;
  color: string;
}

type Lanes = (Lane | null)[];

/** The state before a row whose parents were not all loaded when it was laid out. */
interface PendingRow {
  row: number;
  lanes: Lanes;
  highestLane: number;
  missing: string[];
}

function firstFree(lanes: Lanes, except: number): number {
  for (let i = 0; i < lanes.length; i++) if (lanes[i] === null && i !== except) return i;
  return lanes.length;
}

export class GraphLayoutBuilder {
  private source: GraphSource = new ListSource();
  private list: ListSource | null = null;
  /** How many of the source's rows the layout covers: a parent beyond them is not loaded yet. */
  private loadedRows = 0;
  private readonly rows = new LaidOutRows();
  private lanes: Lanes = [];
  private highestLane = 0;
  private readonly pending: PendingRow[] = [];
  /** Missing parent hash → rows (ascending) that found it missing. */
  private readonly waiting = new Map<string, number[]>();

  constructor(private readonly labels: BranchHeads = {}) {}

  get length(): number {
    return this.loadedRows;
  }

  /** The layout so far; its rows belong to the builder and grow with it. */
  layout(): GraphLayout {
    const rows = this.rows;
    return { rowAt: (index) => rows.at(index), rowCount: rows.length, maxColumns: this.loadedRows === 0 ? 0 : this.highestLane + 1 };
  }

  /** Appends the next commits of a list and lays out rows until `rows` are (all of them unless given). */
  extend(page: readonly GraphInputCommit[], rows = Infinity): GraphLayout {
    if (this.list === null) {
      this.list = new ListSource();
      this.source = this.list;
    }
    for (const commit of page) this.list.push(commit);
    return this.follow(this.list, rows);
  }

  /**
   * Takes `source` as the commits laid out, the rows already covered being the
   * same commits in it, and lays out rows until `rows` are (all of them unless given).
   */
  follow(source: GraphSource, rows = Infinity): GraphLayout {
    this.source = source;
    let redoFrom = this.loadedRows;
    if (this.waiting.size > 0) {
      for (let i = this.loadedRows; i < source.length; i++) {
        const waiting = this.waiting.get(source.hashAt(i));
        if (waiting && waiting[0] < redoFrom) redoFrom = waiting[0];
      }
    }
    this.loadedRows = source.length;
    if (redoFrom < this.rows.length) this.rewindTo(redoFrom);
    return this.layOutTo(rows);
  }

  /** Lays out rows until `rows` of the commits appended are (or all of them). */
  layOutTo(rows: number): GraphLayout {
    const end = Math.min(rows, this.loadedRows);
    for (let i = this.rows.length; i < end; i++) this.layOut(i);
    return this.layout();
  }

  private rewindTo(row: number) {
    while (this.pending.length > 0 && this.pending[this.pending.length - 1].row >= row) {
      const record = this.pending.pop()!;
      if (record.row === row) {
        this.lanes = record.lanes;
        this.highestLane = record.highestLane;
      }
      for (const hash of record.missing) {
        const rows = this.waiting.get(hash);
        if (!rows) continue;
        while (rows.length > 0 && rows[rows.length - 1] >= row) rows.pop();
        if (rows.length === 0) this.waiting.delete(hash);
      }
    }
    this.rows.truncate(row);
  }

  private layOut(index: number) {
    const source = this.source;
    const parentCount = source.parentCount(index);
    const parents: number[] = [];
    let missing: string[] | null = null;
    for (let k = 0; k < parentCount; k++) {
      const row = source.parentRow(index, k, this.loadedRows);
      parents.push(row);
      if (row >= 0) continue;
      const p = source.parentHash(index, k);
      if (missing === null) missing = [p];
      else if (!missing.includes(p)) missing.push(p);
    }
    if (missing !== null) {
      this.pending.push({ row: index, lanes: this.lanes.slice(), highestLane: this.highestLane, missing });
      for (const p of missing) {
        const rows = this.waiting.get(p);
        if (rows) {
          if (rows[rows.length - 1] !== index) rows.push(index);
        } else this.waiting.set(p, [index]);
      }
    }

    const lanes = this.lanes;
    // The lanes this row changed, each with what it expected before, to tell lines passing through.
    // A row changes a handful of lanes at most: a list is quicker here than a map.
    const changedLanes: number[] = [];
    const expectedBefore: number[] = [];
    const change = (lane: number, value: Lane | null) => {
      if (!changedLanes.includes(lane)) {
        changedLanes.push(lane);
        expectedBefore.push(lane < lanes.length ? (lanes[lane]?.expects ?? -1) : -1);
      }
      lanes[lane] = value;
    };

    let node = -1;
    const mergesFromAbove: LaneCurve[] = [];
    for (let i = 0; i < lanes.length; i++) {
      const lane = lanes[i];
      if (lane === null || lane.expects !== index) continue;
      if (node < 0) node = i;
      else {
        mergesFromAbove.push({ from: i, to: node, color: lane.color });
        change(i, null);
      }
    }
    const hasLineAboveNode = node >= 0;
    let nodeColor: string;
    if (hasLineAboveNode) nodeColor = lanes[node]!.color;
    else {
      node = firstFree(lanes, -1);
      const hash = source.hashAt(index);
      nodeColor = commitColor(hash, this.labels[hash]);
    }
    while (lanes.length <= node) lanes.push(null);

    const first = parentCount > 0 ? parents[0] : -1;
    change(node, first >= 0 ? { expects: first, color: nodeColor } : null);

    const mergesGoingDown: LaneCurve[] = [];
    for (let p = 1; p < parentCount; p++) {
      const parent = parents[p];
      if (parent < 0) continue;
      let target = -1;
      for (let i = 0; i < lanes.length; i++) {
        if (lanes[i]?.expects === parent) {
          target = i;
          break;
        }
      }
      if (target >= 0) {
        mergesGoingDown.push({ from: node, to: target, color: lanes[target]!.color });
        continue;
      }
      const lane = firstFree(lanes, node);
      if (lane === lanes.length) lanes.push(null);
      const hash = source.parentHash(index, p);
      const color = commitColor(hash, this.labels[hash]);
      change(lane, { expects: parent, color });
      if (lane > this.highestLane) this.highestLane = lane;
      mergesGoingDown.push({ from: node, to: lane, color });
    }
    if (node > this.highestLane) this.highestLane = node;

    const activeColumns: LaneColor[] = [];
    for (let i = 0; i < lanes.length; i++) {
      const lane = lanes[i];
      if (i === node || lane === null) continue;
      const changed = changedLanes.indexOf(i);
      if (changed >= 0 && expectedBefore[changed] !== lane.expects) continue;
      activeColumns.push({ lane: i, color: lane.color });
    }

    this.rows.push({
      nodeColumn: node,
      nodeColor,
      activeColumns,
      mergesFromAbove,
      mergesGoingDown,
      hasLineAboveNode,
      hasLineBelowNode: lanes[node] !== null,
    });
  }
}

/** Every laid-out row of a layout, as records. */
export function layoutRows(layout: GraphLayout): GraphRow[] {
  return Array.from({ length: layout.rowCount }, (_, i) => layout.rowAt(i)!);
}

/** One layout of all the commits at once, every row as a record. */
export function computeGraphLayout(commits: readonly GraphInputCommit[], labels: BranchHeads = {}): { rowData: GraphRow[]; maxColumns: number } {
  const layout = new GraphLayoutBuilder(labels).extend(commits);
  return { rowData: layoutRows(layout), maxColumns: layout.maxColumns };
}
