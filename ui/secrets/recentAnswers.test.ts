import { describe, expect, it } from "vitest";
import { rememberingRecent } from "./recentAnswers";
import { seededRandom } from "./testing/namedBindings";

describe("a judgment remembered for the texts read lately", () => {
  it("answers every text as the judgment does, asking it again only once the memory started afresh", () => {
    const random = seededRandom(11);
    // A pool larger than the memory, asked in random order: hits, misses and fresh starts all happen.
    const pool = Array.from({ length: 300 }, (_, i) => (i % 7 === 0 ? "" : `${i.toString(36)}-${Math.floor(random() * 1e6)}`));
    const judge = (text: string) => (text.length % 3 === 0 ? null : text.length % 3 === 1 ? false : text.split("-"));
    let asked = 0;
    const remembered = rememberingRecent((text: string) => {
      asked += 1;
      return judge(text);
    });
    let misses = 0;
    const seen = new Set<string>();
    for (let i = 0; i < 20_000; i += 1) {
      // Mostly a few recent texts, as a line's rules ask, now and then any of the pool.
      const text = pool[random() < 0.8 ? Math.floor(random() * 8) : Math.floor(random() * pool.length)];
      const before = asked;
      expect(remembered(text)).toEqual(judge(text));
      if (asked > before) misses += 1;
      seen.add(text);
    }
    expect(misses).toBeGreaterThanOrEqual(seen.size);
    expect(misses).toBeLessThan(20_000 / 2);
  });
});
