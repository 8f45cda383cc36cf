// An open-addressing table from a commit hash's key (a number made from its
// bytes) to its row, the bytes themselves compared by the caller. When it
// grows, its slots move to the larger table a few per row added, and lookups
// read both meanwhile: a page of rows appended costs the same whether a
// hundred rows or a million are held, since no add ever moves the whole table.

/**
 * Old slots moved into a grown table per row added. A table grows when half
 * full, so between two growths a quarter of its slots are added while the old
 * table holds half as many slots as the new one: two per add empty it in time,
 * and four leave it empty halfway.
 */
export const MOVED_PER_ADD = 4;

export class HashIndex {
  private slots = new Int32Array(1024);
  private keys = new Int32Array(1024);
  private oldSlots: Int32Array | null = null;
  private oldKeys = new Int32Array(0);
  private moved = 0;
  private used = 0;
  /** Old slots the last add moved into the grown table. */
  movedByLastAdd = 0;

  constructor(private readonly sameHash: (row: number) => boolean) {}

  /** The row whose hash the caller's `sameHash` accepts, among those filed under `key`; -1 when none. */
  find(key: number): number {
    const row = this.findIn(this.slots, this.keys, key);
    return row < 0 && this.oldSlots ? this.findIn(this.oldSlots, this.oldKeys, key) : row;
  }

  add(key: number, row: number) {
    this.movedByLastAdd = this.move(MOVED_PER_ADD);
    if ((this.used + 1) * 2 > this.slots.length) this.grow();
    HashIndex.place(this.slots, this.keys, key, row + 1);
    this.used += 1;
  }

  private findIn(slots: Int32Array, keys: Int32Array, key: number): number {
    const mask = slots.length - 1;
    for (let at = (Math.imul(key, 0x9e3779b1) >>> 0) & mask; ; at = (at + 1) & mask) {
      const slot = slots[at];
      if (slot === 0) return -1;
      if (keys[at] === key && this.sameHash(slot - 1)) return slot - 1;
    }
  }

  private static place(slots: Int32Array, keys: Int32Array, key: number, slot: number) {
    const mask = slots.length - 1;
    let at = (Math.imul(key, 0x9e3779b1) >>> 0) & mask;
    while (slots[at] !== 0) at = (at + 1) & mask;
    slots[at] = slot;
    keys[at] = key;
  }

  private grow() {
    // Never moves anything while MOVED_PER_ADD keeps its promise; a table of three generations is not kept.
    this.movedByLastAdd += this.move(Infinity);
    this.oldSlots = this.slots;
    this.oldKeys = this.keys;
    this.moved = 0;
    this.slots = new Int32Array(this.oldSlots.length * 2);
    this.keys = new Int32Array(this.oldSlots.length * 2);
  }

  /** Moves up to `count` old slots; how many it looked at. */
  private move(count: number): number {
    const old = this.oldSlots;
    if (!old) return 0;
    const from = this.moved;
    const end = Math.min(old.length, from + count);
    for (let i = from; i < end; i++) if (old[i] !== 0) HashIndex.place(this.slots, this.keys, this.oldKeys[i], old[i]);
    this.moved = end;
    if (end === old.length) {
      this.oldSlots = null;
      this.oldKeys = new Int32Array(0);
    }
    return end - from;
  }
}
