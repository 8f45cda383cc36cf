// The loaded history, held compactly: each page appended becomes one block of
// typed arrays (hashes and parents as bytes, the author's name and e-mail as
// numbers into one table of names, the date as its digits, the subjects as one
// text) that is never changed or copied afterwards. A list value is a length
// over those blocks: appending to the newest value adds a block and gives a
// longer value over the same blocks, so every earlier value still reads the
// rows it had. Row objects are made only for the rows asked for, and the last
// few thousand made are kept, so rows in view keep their identity between
// frames. A row the compact form cannot give back exactly is kept whole.
import type { HistoryCommit } from "./repoTypes";
import type { GraphCommit } from "./types";
import { TextTable } from "../lib/textTable";
import { HashIndex } from "./hashIndex";

/** What the history panel's rows are read through: the loaded history itself, or the rows a search shows. */
export interface CommitRows {
  readonly length: number;
  at(index: number): HistoryCommit;
  /** The place of the commit with this hash, -1 when it is not among the rows. */
  indexOf(hash: string): number;
}

interface Block {
  readonly count: number;
  /** Where this block's row 0 stands in the block its arrays were made for (a view of a block starts further in). */
  readonly first: number;
  readonly hashes: Uint8Array;
  /** Each row's first parent in `parents`, counted in hashes; one more entry than rows. */
  readonly parentStart: Uint32Array;
  readonly parents: Uint8Array;
  readonly subjects: string;
  readonly subjectStart: Uint32Array;
  readonly authors: Uint32Array;
  readonly emails: Uint32Array;
  readonly dates: Float64Array;
  readonly zones: Int16Array;
  /** Rows whose text the compact form would change, kept whole by their place in the block they were made for. */
  readonly whole: ReadonlyMap<number, HistoryCommit> | null;
}

const HEX = Array.from({ length: 256 }, (_, b) => b.toString(16).padStart(2, "0"));

function nibble(code: number): number {
  if (code >= 48 && code <= 57) return code - 48;
  if (code >= 97 && code <= 102) return code - 87;
  return -1;
}

/** Writes `hex` as bytes at `at`; false when it is not lower-case hex of exactly `width` bytes. */
function writeHex(hex: string, width: number, out: Uint8Array, at: number): boolean {
  if (hex.length !== width * 2) return false;
  for (let i = 0; i < width; i++) {
    const high = nibble(hex.charCodeAt(2 * i));
    const low = nibble(hex.charCodeAt(2 * i + 1));
    if (high < 0 || low < 0) return false;
    out[at + i] = (high << 4) | low;
  }
  return true;
}

function readHex(bytes: Uint8Array, at: number, width: number): string {
  let text = "";
  for (let i = 0; i < width; i++) text += HEX[bytes[at + i]];
  return text;
}

const NO_ZONE = -32768;
const ZONE_Z = 32767;

/** The number written by `count` digits at `at`; -1 when any is not a digit. */
function digitsAt(text: string, at: number, count: number): number {
  let value = 0;
  for (let i = at; i < at + count; i++) {
    const d = text.charCodeAt(i) - 48;
    if (d < 0 || d > 9) return -1;
    value = value * 10 + d;
  }
  return value;
}

/**
 * The date's digits as one number and its zone in minutes, for the forms that
 * come back exactly as written: "YYYY-MM-DDTHH:MM:SS" with "+HH:MM", "-HH:MM",
 * "Z" or nothing after it; null for any other text.
 */
function encodeDate(text: string): [number, number] | null {
  const n = text.length;
  if (n !== 19 && n !== 20 && n !== 25) return null;
  if (text[4] !== "-" || text[7] !== "-" || text[10] !== "T" || text[13] !== ":" || text[16] !== ":") return null;
  let digits = 0;
  for (const [at, count] of DATE_GROUPS) {
    const value = digitsAt(text, at, count);
    if (value < 0) return null;
    digits = digits * 10 ** count + value;
  }
  if (n === 19) return [digits, NO_ZONE];
  if (n === 20) return text[19] === "Z" ? [digits, ZONE_Z] : null;
  const sign = text[19];
  const hours = digitsAt(text, 20, 2);
  const minutes = digitsAt(text, 23, 2);
  if ((sign !== "+" && sign !== "-") || text[22] !== ":" || hours < 0 || minutes < 0 || minutes >= 60) return null;
  const zone = hours * 60 + minutes;
  return [digits, sign === "-" ? -zone - 1 : zone];
}

const DATE_GROUPS: readonly (readonly [number, number])[] = [[0, 4], [5, 2], [8, 2], [11, 2], [14, 2], [17, 2]];

function decodeDate(digits: number, zone: number): string {
  const d = String(digits).padStart(14, "0");
  const wall = `${d.slice(0, 4)}-${d.slice(4, 6)}-${d.slice(6, 8)}T${d.slice(8, 10)}:${d.slice(10, 12)}:${d.slice(12, 14)}`;
  if (zone === NO_ZONE) return wall;
  if (zone === ZONE_Z) return `${wall}Z`;
  const negative = zone < 0;
  const minutes = negative ? -zone - 1 : zone;
  const hh = String(Math.floor(minutes / 60)).padStart(2, "0");
  const mm = String(minutes % 60).padStart(2, "0");
  return `${wall}${negative ? "-" : "+"}${hh}:${mm}`;
}

/** Names and e-mail addresses, each held once for the whole history. */
class Names extends TextTable {
  private lowered: string[] = [];

  lower(id: number): string {
    while (this.lowered.length < this.list.length) this.lowered.push(this.list[this.lowered.length].toLowerCase());
    return this.lowered[id];
  }
}

/** A commit as a page brings it or as a row holds it. */
type Incoming = GraphCommit | HistoryCommit;

/** The history row of a page's record. */
export function toHistoryCommit(record: GraphCommit): HistoryCommit {
  return {
    hash: record.sha,
    shortHash: record.sha.slice(0, 7),
    message: record.commit.message,
    author: record.commit.author.name,
    authorEmail: record.commit.author.email || "",
    date: record.commit.author.date,
    parents: record.parents.map((p) => p.sha),
  };
}

/** A block made from page records, with the rows whose hash the bytes do not hold. */
interface Encoded {
  block: Block;
  oddHashes: Map<number, string> | null;
}

/**
 * Builds one block from `records`, leaving out those whose hash `held` says is
 * held already (when `skipHeld`); `width` is the hash width in bytes.
 */
function encode(records: readonly Incoming[], width: number, names: Names, held: ((hash: string) => boolean) | null): Encoded {
  let parentCount = 0;
  for (const record of records) parentCount += record.parents.length;
  let hashes = new Uint8Array(records.length * width);
  const parentStart = new Uint32Array(records.length + 1);
  const parents = new Uint8Array(parentCount * width);
  const subjectStart = new Uint32Array(records.length + 1);
  const authors = new Uint32Array(records.length);
  const emails = new Uint32Array(records.length);
  const dates = new Float64Array(records.length);
  const zones = new Int16Array(records.length);
  const subjects: string[] = [];
  let whole: Map<number, HistoryCommit> | null = null;
  let oddHashes: Map<number, string> | null = null;
  let parent = 0;
  let text = 0;
  let i = 0;
  for (const record of records) {
    const page = "sha" in record;
    const hash = page ? record.sha : record.hash;
    if (held?.(hash)) continue;
    const hashExact = writeHex(hash, width, hashes, i * width);
    let exact = hashExact && (page || record.shortHash === hash.slice(0, 7));
    parentStart[i] = parent;
    for (const p of record.parents) {
      exact = writeHex(typeof p === "string" ? p : p.sha, width, parents, parent * width) && exact;
      parent += 1;
    }
    const dateText = page ? record.commit.author.date : record.date;
    const date = encodeDate(dateText);
    if (date) [dates[i], zones[i]] = date;
    else exact = false;
    authors[i] = names.id(page ? record.commit.author.name : record.author);
    emails[i] = names.id(page ? record.commit.author.email || "" : record.authorEmail);
    const message = page ? record.commit.message : record.message;
    subjectStart[i] = text;
    subjects.push(message);
    text += message.length;
    if (!exact) (whole ??= new Map()).set(i, page ? toHistoryCommit(record) : record);
    if (!hashExact) (oddHashes ??= new Map()).set(i, hash);
    i += 1;
  }
  parentStart[i] = parent;
  subjectStart[i] = text;
  const count = i;
  if (count < records.length) hashes = hashes.slice(0, count * width);
  const block: Block = {
    count,
    first: 0,
    hashes,
    parentStart: parentStart.subarray(0, count + 1),
    parents,
    subjects: subjects.join(""),
    subjectStart: subjectStart.subarray(0, count + 1),
    authors: authors.subarray(0, count),
    emails: emails.subarray(0, count),
    dates: dates.subarray(0, count),
    zones: zones.subarray(0, count),
    whole,
  };
  return { block, oddHashes };
}

/** Rows `from` to `to` of a block, over the same arrays. */
function blockView(block: Block, from: number, to: number, width: number): Block {
  if (from === 0 && to === block.count) return block;
  return {
    ...block,
    count: to - from,
    first: block.first + from,
    hashes: block.hashes.subarray(from * width, to * width),
    parentStart: block.parentStart.subarray(from, to + 1),
    subjectStart: block.subjectStart.subarray(from, to + 1),
    authors: block.authors.subarray(from, to),
    emails: block.emails.subarray(from, to),
    dates: block.dates.subarray(from, to),
    zones: block.zones.subarray(from, to),
  };
}

/** Rows made last, kept so that a row in view is the same object from frame to frame. */
const MADE_ROWS_KEPT = 4096;

/** The blocks of one line of appends, shared by every list value made along it. */
class Held {
  readonly blocks: Block[] = [];
  readonly starts: number[] = [];
  length = 0;
  /** Hash bytes; 0 until the first row names it. */
  width = 0;
  private readonly probe = new Uint8Array(64);
  /** The bytes a lookup compares with: `probe` or a block's, from `probeAt`. */
  private probeBytes: Uint8Array = this.probe;
  private probeAt = 0;
  private readonly index = new HashIndex((row) => this.probeIs(row));
  /** Rows whose hash is not hex of the history's width, by their hash. */
  private readonly oddHashes = new Map<string, number>();
  readonly made = new Map<number, HistoryCommit>();

  constructor(readonly names: Names) {}

  blockOf(row: number): number {
    const { starts } = this;
    let low = 0;
    let high = starts.length - 1;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (starts[mid] <= row) low = mid;
      else high = mid - 1;
    }
    return low;
  }

  private probeIs(row: number): boolean {
    const b = this.blockOf(row);
    const block = this.blocks[b];
    const at = (row - this.starts[b]) * this.width;
    const { probeBytes, probeAt } = this;
    for (let i = 0; i < this.width; i++) if (block.hashes[at + i] !== probeBytes[probeAt + i]) return false;
    return true;
  }

  /** A number from every byte of the hash: ids that share their first bytes (made ones, in tests) still spread. */
  private keyOf(bytes: Uint8Array, at: number): number {
    let key = 0x811c9dc5;
    for (let i = 0; i < this.width; i++) key = Math.imul(key ^ bytes[at + i], 0x01000193);
    return key;
  }

  /** The first row holding `hash`, -1 when none does. */
  rowOf(hash: string): number {
    if (this.width === 0) return -1;
    if (!writeHex(hash, this.width, this.probe, 0)) return this.oddHashes.get(hash) ?? -1;
    return this.rowOfBytes(this.probe, 0);
  }

  /** The first row holding the hash at `at` in `bytes`, -1 when none does. */
  rowOfBytes(bytes: Uint8Array, at: number): number {
    this.probeBytes = bytes;
    this.probeAt = at;
    const row = this.index.find(this.keyOf(bytes, at));
    this.probeBytes = this.probe;
    return row;
  }

  /** Appends a block; `oddHashes` names its rows whose hash its bytes do not hold. */
  push(block: Block, oddHashes: ReadonlyMap<number, string> | null) {
    const start = this.length;
    this.blocks.push(block);
    this.starts.push(start);
    this.length += block.count;
    for (let i = 0; i < block.count; i++) {
      const odd = oddHashes?.get(i);
      if (odd !== undefined) {
        if (!this.oddHashes.has(odd)) this.oddHashes.set(odd, start + i);
      } else if (this.rowOfBytes(block.hashes, i * this.width) < 0) {
        this.index.add(this.keyOf(block.hashes, i * this.width), start + i);
      }
    }
  }
}

/** The rows of a block whose hash its bytes do not hold, by their place in it. */
function oddHashesOf(block: Block, width: number): Map<number, string> | null {
  if (!block.whole) return null;
  let odd: Map<number, string> | null = null;
  const bytes = new Uint8Array(width);
  for (const [at, row] of block.whole) {
    const i = at - block.first;
    if (i >= 0 && i < block.count && !writeHex(row.hash, width, bytes, 0)) (odd ??= new Map()).set(i, row.hash);
  }
  return odd;
}

export class CommitHistory implements CommitRows {
  private constructor(
    private readonly held: Held,
    readonly length: number,
  ) {}

  static empty(): CommitHistory {
    return new CommitHistory(new Held(new Names()), 0);
  }

  /** A history of these rows or page records, in order. */
  static of(records: readonly Incoming[]): CommitHistory {
    return CommitHistory.empty().appended(records);
  }

  /** A history of `records` alone, whose rows the blocks of this one can follow without being copied. */
  restartedWith(records: readonly Incoming[]): CommitHistory {
    return this.fork(0).appended(records);
  }

  /** True when `later` holds this history's rows in front: it was made from it by appending. */
  isPrefixOf(later: CommitHistory): boolean {
    return later.held === this.held && later.length >= this.length;
  }

  /** This history with `records` after its rows; the rows held are not copied. */
  appended(records: readonly Incoming[]): CommitHistory {
    return this.appendedFrom(records, false);
  }

  /** This history with those of `records` whose commit it does not hold yet after its rows. */
  appendedNew(records: readonly Incoming[]): CommitHistory {
    return this.appendedFrom(records, true);
  }

  private appendedFrom(records: readonly Incoming[], skipHeld: boolean): CommitHistory {
    if (records.length === 0) return this;
    const held = this.length === this.held.length ? this.held : this.fork(this.length).held;
    if (held.width === 0) {
      const first = records[0];
      held.width = Math.max(1, ("sha" in first ? first.sha : first.hash).length >> 1);
    }
    const { block, oddHashes } = encode(records, held.width, held.names, skipHeld ? (hash) => held.rowOf(hash) >= 0 : null);
    if (block.count === 0) return this;
    held.push(block, oddHashes);
    return new CommitHistory(held, held.length);
  }

  /** The first `length` rows. */
  prefix(length: number): CommitHistory {
    return new CommitHistory(this.held, Math.min(length, this.length));
  }

  /** This history's rows followed by rows `from` to `to` of `other`; blocks of the same history are shared, not copied. */
  followedBy(other: CommitHistory, from: number, to: number): CommitHistory {
    if (from >= to) return this;
    if (other.held.names !== this.held.names || (this.held.width !== 0 && other.held.width !== this.held.width)) {
      const rows: HistoryCommit[] = [];
      for (let i = from; i < to; i++) rows.push(other.at(i));
      return this.appended(rows);
    }
    const held = this.length === this.held.length ? this.held : this.fork(this.length).held;
    if (held.width === 0) held.width = other.held.width;
    const source = other.held;
    for (let b = source.blockOf(from); b < source.blocks.length && source.starts[b] < to; b++) {
      const start = source.starts[b];
      const block = source.blocks[b];
      const view = blockView(block, Math.max(0, from - start), Math.min(block.count, to - start), held.width);
      held.push(view, oddHashesOf(view, held.width));
    }
    return new CommitHistory(held, held.length);
  }

  /** A new line of appends over this history's first `length` rows. */
  private fork(length: number): CommitHistory {
    const fresh = new CommitHistory(new Held(this.held.names), 0);
    fresh.held.width = this.held.width;
    return fresh.followedBy(this, 0, length);
  }

  indexOf(hash: string): number {
    const row = this.held.rowOf(hash);
    return row < this.length ? row : -1;
  }

  has(hash: string): boolean {
    return this.indexOf(hash) >= 0;
  }

  hashAt(index: number): string {
    const { block, i } = this.place(index);
    return block.whole?.get(block.first + i)?.hash ?? readHex(block.hashes, i * this.held.width, this.held.width);
  }

  parentCount(index: number): number {
    const { block, i } = this.place(index);
    return block.parentStart[i + 1] - block.parentStart[i];
  }

  /** The row of the commit's `k`th parent, -1 when it is not held (or held only after `before`). */
  parentRow(index: number, k: number, before = this.length): number {
    const { block, i } = this.place(index);
    const whole = block.whole?.get(block.first + i);
    const row = whole ? this.held.rowOf(whole.parents[k]) : this.held.rowOfBytes(block.parents, (block.parentStart[i] + k) * this.held.width);
    return row >= 0 && row < Math.min(before, this.length) ? row : -1;
  }

  parentHash(index: number, k: number): string {
    const { block, i } = this.place(index);
    const whole = block.whole?.get(block.first + i);
    return whole ? whole.parents[k] : readHex(block.parents, (block.parentStart[i] + k) * this.held.width, this.held.width);
  }

  /** Whether the row's subject or author contains `lowered`, or its hash starts with it (the query already lower-cased). */
  matches(index: number, lowered: string): boolean {
    const { block, i } = this.place(index);
    const whole = block.whole?.get(block.first + i);
    if (whole) {
      return [whole.message, whole.author].some((t) => t.toLowerCase().includes(lowered)) || [whole.hash, whole.shortHash].some((t) => t.toLowerCase().startsWith(lowered));
    }
    const names = this.held.names;
    if (names.lower(block.authors[i]).includes(lowered)) return true;
    if (block.subjects.slice(block.subjectStart[i], block.subjectStart[i + 1]).toLowerCase().includes(lowered)) return true;
    return lowered.length <= this.held.width * 2 && /^[0-9a-f]*$/.test(lowered) && this.hashAt(index).startsWith(lowered);
  }

  at(index: number): HistoryCommit {
    if (index < 0 || index >= this.length) throw new RangeError(`no row ${index} in a history of ${this.length}`);
    const made = this.held.made;
    const kept = made.get(index);
    if (kept) return kept;
    const row = this.read(index);
    if (made.size >= MADE_ROWS_KEPT) made.delete(made.keys().next().value as number);
    made.set(index, row);
    return row;
  }

  /** Rows `from` to `to` as objects. */
  slice(from = 0, to = this.length): HistoryCommit[] {
    const rows: HistoryCommit[] = [];
    for (let i = Math.max(0, from); i < Math.min(to, this.length); i++) rows.push(this.at(i));
    return rows;
  }

  /** The block holding the row: the same object as long as any value holds it there, since blocks are never copied. */
  heldBlockOf(index: number): { readonly hashes: Uint8Array } {
    return this.place(index).block;
  }

  private place(index: number): { block: Block; i: number } {
    const b = this.held.blockOf(index);
    return { block: this.held.blocks[b], i: index - this.held.starts[b] };
  }

  private read(index: number): HistoryCommit {
    const { block, i } = this.place(index);
    const whole = block.whole?.get(block.first + i);
    if (whole) return whole;
    const { width, names } = this.held;
    const hash = readHex(block.hashes, i * width, width);
    const parents: string[] = [];
    for (let p = block.parentStart[i]; p < block.parentStart[i + 1]; p++) parents.push(readHex(block.parents, p * width, width));
    return {
      hash,
      shortHash: hash.slice(0, 7),
      message: block.subjects.slice(block.subjectStart[i], block.subjectStart[i + 1]),
      author: names.list[block.authors[i]],
      authorEmail: names.list[block.emails[i]],
      date: decodeDate(block.dates[i], block.zones[i]),
      parents,
    };
  }
}
