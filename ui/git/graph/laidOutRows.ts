// The graph's laid-out rows, held compactly: per row its node's lane, colour
// and lines in typed arrays of fixed size, its lanes and curves as numbers in
// blocks that are filled in turn and never copied; a colour is a number into
// one table. Drawing records are made only for the rows asked for, and the
// last few thousand made are kept, so a row in view is the same record from
// frame to frame.
import type { GraphRow, LaneColor, LaneCurve } from "./graphLayout";
import { TextTable } from "../../lib/textTable";

const ROWS_PER_CHUNK = 4096;
const ENTRY_BLOCK = 1 << 16;
const ABOVE = 1;
const BELOW = 2;
const ROWS_MADE_KEPT = 4096;

interface RowChunk {
  node: Int32Array;
  color: Uint16Array;
  lines: Uint8Array;
  /** Where the row's entries begin: block number times the block size plus the place in the block. */
  entryAt: Uint32Array;
  active: Uint16Array;
  fromAbove: Uint16Array;
  goingDown: Uint16Array;
}

function newChunk(): RowChunk {
  return {
    node: new Int32Array(ROWS_PER_CHUNK),
    color: new Uint16Array(ROWS_PER_CHUNK),
    lines: new Uint8Array(ROWS_PER_CHUNK),
    entryAt: new Uint32Array(ROWS_PER_CHUNK),
    active: new Uint16Array(ROWS_PER_CHUNK),
    fromAbove: new Uint16Array(ROWS_PER_CHUNK),
    goingDown: new Uint16Array(ROWS_PER_CHUNK),
  };
}

export class LaidOutRows {
  private readonly chunks: RowChunk[] = [];
  private readonly blocks: Int32Array[] = [];
  /** The next free entry: block number times the block size plus the place in it. */
  private nextEntry = 0;
  private readonly colors = new TextTable();
  private readonly made = new Map<number, GraphRow>();
  length = 0;

  private colorId(color: string): number {
    return this.colors.id(color);
  }

  push(row: GraphRow) {
    const index = this.length;
    const c = index / ROWS_PER_CHUNK | 0;
    const r = index % ROWS_PER_CHUNK;
    if (c === this.chunks.length) this.chunks.push(newChunk());
    const chunk = this.chunks[c];
    const size = row.activeColumns.length * 2 + (row.mergesFromAbove.length + row.mergesGoingDown.length) * 3;
    let at = this.nextEntry;
    if ((at % ENTRY_BLOCK) + size > ENTRY_BLOCK) at = (Math.floor(at / ENTRY_BLOCK) + 1) * ENTRY_BLOCK;
    const b = Math.floor(at / ENTRY_BLOCK);
    while (this.blocks.length <= b) this.blocks.push(new Int32Array(Math.max(ENTRY_BLOCK, size)));
    const block = this.blocks[b];
    let o = at % ENTRY_BLOCK;
    for (const a of row.activeColumns) {
      block[o++] = a.lane;
      block[o++] = this.colorId(a.color);
    }
    for (const m of row.mergesFromAbove.concat(row.mergesGoingDown)) {
      block[o++] = m.from;
      block[o++] = m.to;
      block[o++] = this.colorId(m.color);
    }
    this.nextEntry = at + size;
    chunk.node[r] = row.nodeColumn;
    chunk.color[r] = this.colorId(row.nodeColor);
    chunk.lines[r] = (row.hasLineAboveNode ? ABOVE : 0) | (row.hasLineBelowNode ? BELOW : 0);
    chunk.entryAt[r] = at;
    chunk.active[r] = row.activeColumns.length;
    chunk.fromAbove[r] = row.mergesFromAbove.length;
    chunk.goingDown[r] = row.mergesGoingDown.length;
    this.length += 1;
  }

  /** Drops the rows from `length` on. */
  truncate(length: number) {
    if (length >= this.length) return;
    this.made.clear();
    const chunk = this.chunks[length / ROWS_PER_CHUNK | 0];
    this.nextEntry = chunk.entryAt[length % ROWS_PER_CHUNK];
    this.chunks.length = Math.ceil(length / ROWS_PER_CHUNK);
    this.blocks.length = Math.min(this.blocks.length, Math.floor(this.nextEntry / ENTRY_BLOCK) + 1);
    this.length = length;
  }

  at(index: number): GraphRow | undefined {
    if (index < 0 || index >= this.length) return undefined;
    const kept = this.made.get(index);
    if (kept) return kept;
    const row = this.read(index);
    if (this.made.size >= ROWS_MADE_KEPT) this.made.delete(this.made.keys().next().value as number);
    this.made.set(index, row);
    return row;
  }

  private read(index: number): GraphRow {
    const chunk = this.chunks[index / ROWS_PER_CHUNK | 0];
    const r = index % ROWS_PER_CHUNK;
    const at = chunk.entryAt[r];
    const block = this.blocks[Math.floor(at / ENTRY_BLOCK)];
    let o = at % ENTRY_BLOCK;
    const activeColumns: LaneColor[] = [];
    for (let i = 0; i < chunk.active[r]; i++, o += 2) activeColumns.push({ lane: block[o], color: this.colors.list[block[o + 1]] });
    const curves = (count: number) => {
      const list: LaneCurve[] = [];
      for (let i = 0; i < count; i++, o += 3) list.push({ from: block[o], to: block[o + 1], color: this.colors.list[block[o + 2]] });
      return list;
    };
    const mergesFromAbove = curves(chunk.fromAbove[r]);
    const mergesGoingDown = curves(chunk.goingDown[r]);
    return {
      nodeColumn: chunk.node[r],
      nodeColor: this.colors.list[chunk.color[r]],
      activeColumns,
      mergesFromAbove,
      mergesGoingDown,
      hasLineAboveNode: (chunk.lines[r] & ABOVE) !== 0,
      hasLineBelowNode: (chunk.lines[r] & BELOW) !== 0,
    };
  }
}
