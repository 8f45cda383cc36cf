import { expect, it } from "vitest";
import { xorshiftRandom as random } from "../lib/testing/seededRandom";
import { HashIndex, MOVED_PER_ADD } from "./hashIndex";

// Each row stands for one commit id; a lookup compares the id asked for with the row's.
function indexOfIds() {
  const ids: number[] = [];
  let asked = 0;
  const index = new HashIndex((row) => ids[row] === asked);
  return {
    index,
    add(key: number, id: number) {
      index.add(key, ids.length);
      ids.push(id);
    },
    find(key: number, id: number) {
      asked = id;
      return index.find(key);
    },
  };
}

it.each([1, 2, 3, 4, 5])("finds every row through many growths while no add moves more than a few old slots (seed %i)", (seed) => {
  const rnd = random(seed);
  const table = indexOfIds();
  // Keys drawn from a small range share their slots with other ids; from the whole range they spread.
  const keyRange = rnd() < 0.5 ? 64 : 2 ** 32;
  const keyOf = (id: number) => (Math.imul(id, 2654435761) % keyRange) | 0;
  const rows = 20_000 + Math.floor(rnd() * 60_000);
  let most = 0;
  for (let id = 0; id < rows; id++) {
    table.add(keyOf(id), id);
    most = Math.max(most, table.index.movedByLastAdd);
    // Every so often, a row added a while ago and one never added are looked up.
    if (rnd() < 0.01) {
      const earlier = Math.floor(rnd() * (id + 1));
      expect(table.find(keyOf(earlier), earlier)).toBe(earlier);
      expect(table.find(keyOf(rows + id), rows + id)).toBe(-1);
    }
  }
  expect(most).toBeLessThanOrEqual(MOVED_PER_ADD);
  for (let id = 0; id < rows; id += 1 + Math.floor(rnd() * 7)) expect(table.find(keyOf(id), id)).toBe(id);
});
