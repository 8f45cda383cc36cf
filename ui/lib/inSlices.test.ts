import { describe, expect, it } from "vitest";
import { mapInSlices } from "./inSlices";

describe("mapping in slices", () => {
  it.each([
    [5000, 500, 9],
    [1001, 500, 2],
    [500, 500, 0],
    [0, 500, 0],
  ])("%i items, %i a slice: the page gets %i turns, and no slice maps more than its share", async (count, perSlice, turns) => {
    const items = Array.from({ length: count }, (_, i) => i);
    let mappedSinceTurn = 0;
    const slices: number[] = [];
    const pause = async () => {
      slices.push(mappedSinceTurn);
      mappedSinceTurn = 0;
    };
    const out = await mapInSlices(items, perSlice, (i) => ((mappedSinceTurn += 1), i * 2), pause);
    expect(out).toEqual(items.map((i) => i * 2));
    expect(slices).toHaveLength(turns);
    expect([...slices, mappedSinceTurn].every((n) => n <= perSlice)).toBe(true);
  });
});
