import { describe, expect, it } from "vitest";
import { CUT_MARK, middleCut } from "./middleCut";

/** A width measure where each character (grapheme) is as wide as its code points, the mark one. */
const widthOf = (s: string) => Array.from(new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(s), (g) => Array.from(g.segment).length).reduce((a, b) => a + b, 0);
const within = (room: number) => (s: string) => widthOf(s) <= room;

describe("a name cut in its middle", () => {
  it.each([
    ["CURLOPT_PROGRESSFUNCTION.md", 12, "CURLO…ION.md"],
    ["CURLOPT_PROGRESSFUNCTION.md", 27, "CURLOPT_PROGRESSFUNCTION.md"],
    ["SinglePhysicsGraphRef.uasset", 10, "Sing…asset"],
    ["abc", 1, CUT_MARK],
    ["abc", 0, CUT_MARK],
    ["👩‍👩‍👧‍👦 family photo.png", 12, "👩‍👩‍👧‍👦 …png"],
  ])("%s in %i", (name, room, shown) => {
    expect(middleCut(name, within(room))).toBe(shown);
  });

  it("keeps the start and the end of any name, shows the mark wherever it cut", () => {
    const pieces = ["a", "Z", "_", ".", "7", "é", "e\u0301", "日", "ש", "ع", "🙂", "👍🏽", " ", "-"];
    let seed = 7;
    const random = (n: number) => {
      seed = (seed * 48271) % 2147483647;
      return seed % n;
    };
    for (let round = 0; round < 600; round++) {
      const name = Array.from({ length: 1 + random(60) }, () => pieces[random(pieces.length)]).join("");
      const room = random(70);
      const shown = middleCut(name, within(room));
      const context = `${JSON.stringify(name)} in ${room}: ${JSON.stringify(shown)}`;
      if (shown === name) {
        expect(widthOf(name), context).toBeLessThanOrEqual(room);
        continue;
      }
      expect(widthOf(name), context).toBeGreaterThan(room);
      const at = shown.indexOf(CUT_MARK);
      expect(at, context).toBeGreaterThanOrEqual(0);
      const [head, tail] = [shown.slice(0, at), shown.slice(at + 1)];
      expect(name.startsWith(head) && name.endsWith(tail), context).toBe(true);
      expect(head.length + tail.length, context).toBeLessThan(name.length);
      // It fits, unless only the mark is left.
      if (shown !== CUT_MARK) expect(widthOf(shown), context).toBeLessThanOrEqual(room);
    }
  });
});
