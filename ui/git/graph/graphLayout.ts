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
  rowData: GraphRow[];
  maxColumns: number;
}

interface Lane {
  expects: string;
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
  private readonly commits: GraphInputCommit[] = [];
  private readonly loaded = new Set<string>();
  private readonly rows: GraphRow[] = [];
  private lanes: Lanes = [];
  private highestLane = 0;
  private readonly pending: PendingRow[] = [];
  /** Missing parent hash → rows (ascending) that found it missing. */
  private readonly waiting = new Map<string, number[]>();

  constructor(private readonly labels: BranchHeads = {}) {}

  get length(): number {
    return this.commits.length;
  }

  /** The layout so far. `rowData` belongs to the builder and grows with it. */
  layout(): GraphLayout {
    return { rowData: this.rows, maxColumns: this.commits.length === 0 ? 0 : this.highestLane + 1 };
  }

  /** Appends the next commits of the history and lays out rows until `rows` are (all of them unless given). */
  extend(page: readonly GraphInputCommit[], rows = Infinity): GraphLayout {
    let redoFrom = this.commits.length;
    for (const commit of page) {
      this.commits.push(commit);
      this.loaded.add(commit.hash);
      const rows = this.waiting.get(commit.hash);
      if (rows && rows[0] < redoFrom) redoFrom = rows[0];
    }
    if (redoFrom < this.rows.length) this.rewindTo(redoFrom);
    return this.layOutTo(rows);
  }

  /** Lays out rows until `rows` of the commits appended are (or all of them). */
  layOutTo(rows: number): GraphLayout {
    const end = Math.min(rows, this.commits.length);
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
    this.rows.length = row;
  }

  private layOut(index: number) {
    const commit = this.commits[index];
    const { hash, parents } = commit;
    let missing: string[] | null = null;
    for (const p of parents) {
      if (this.loaded.has(p)) continue;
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
    const expectedBefore: (string | null)[] = [];
    const change = (lane: number, value: Lane | null) => {
      if (!changedLanes.includes(lane)) {
        changedLanes.push(lane);
        expectedBefore.push(lane < lanes.length ? (lanes[lane]?.expects ?? null) : null);
      }
      lanes[lane] = value;
    };

    let node = -1;
    const mergesFromAbove: LaneCurve[] = [];
    for (let i = 0; i < lanes.length; i++) {
      const lane = lanes[i];
      if (lane === null || lane.expects !== hash) continue;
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
      nodeColor = commitColor(hash, this.labels[hash]);
    }
    while (lanes.length <= node) lanes.push(null);

    const first = parents[0];
    change(node, first !== undefined && this.loaded.has(first) ? { expects: first, color: nodeColor } : null);

    const mergesGoingDown: LaneCurve[] = [];
    for (let p = 1; p < parents.length; p++) {
      const parent = parents[p];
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
      if (!this.loaded.has(parent)) continue;
      const lane = firstFree(lanes, node);
      if (lane === lanes.length) lanes.push(null);
      const color = commitColor(parent, this.labels[parent]);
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

/** One layout of all the commits at once. */
export function computeGraphLayout(commits: readonly GraphInputCommit[], labels: BranchHeads = {}): GraphLayout {
  return new GraphLayoutBuilder(labels).extend(commits);
}
