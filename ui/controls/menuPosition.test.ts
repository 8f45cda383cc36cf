import { beforeEach, describe, expect, it } from "vitest";
import { clampMenuPosition } from "./menuPosition";

beforeEach(() => {
  Object.defineProperty(window, "innerWidth", { configurable: true, value: 1000 });
  Object.defineProperty(window, "innerHeight", { configurable: true, value: 800 });
});

describe("clampMenuPosition in a 1000 x 800 window", () => {
  it.each([
    { name: "100 px from the right edge opens to the left", at: [900, 100], size: [220, 200], rtl: false, out: { x: 680, y: 100, flipX: true, flipY: false } },
    { name: "300 px from the right edge opens to the right", at: [700, 100], size: [220, 200], rtl: false, out: { x: 700, y: 100, flipX: false, flipY: false } },
    { name: "near the bottom opens upwards", at: [100, 700], size: [220, 200], rtl: false, out: { x: 100, y: 500, flipX: false, flipY: true } },
    { name: "taller than the room above and below sits 8 px from the top", at: [100, 500], size: [220, 900], rtl: false, out: { x: 100, y: 8, flipX: false, flipY: true } },
    { name: "right to left opens to the left of the pointer", at: [500, 100], size: [220, 200], rtl: true, out: { x: 280, y: 100, flipX: false, flipY: false } },
    { name: "right to left near the left edge opens to the right", at: [100, 100], size: [220, 200], rtl: true, out: { x: 100, y: 100, flipX: true, flipY: false } },
    { name: "wider than the window keeps its right edge 8 px inside", at: [50, 100], size: [1200, 200], rtl: false, out: { x: -208, y: 100, flipX: true, flipY: false } },
  ])("$name", ({ at, size, rtl, out }) => {
    expect(clampMenuPosition(at[0], at[1], size[0], size[1], rtl)).toEqual(out);
  });
});
