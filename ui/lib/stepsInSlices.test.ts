import { describe, expect, it } from "vitest";
import { runAtOnce, runInSlices, type Steps } from "./stepsInSlices";

/** Counts to `n`, pausing after each number; `log` records the numbers and the tasks between them. */
function* counting(n: number, log: (string | number)[]): Steps<number> {
  for (let i = 1; i <= n; i++) {
    log.push(i);
    yield;
  }
  return n;
}

describe("work in steps", () => {
  it("gives the same result at once and in slices, each slice ending once its time is spent", async () => {
    for (const [steps, stepMs, sliceMs] of [[0, 1, 8], [1, 1, 8], [40, 1, 8], [40, 3, 8], [25, 10, 8]] as const) {
      const log: (string | number)[] = [];
      let clock = 0;
      // The fake clock moves on by `stepMs` each time it is read inside a slice.
      const now = () => (clock += stepMs);
      const tasks = (async () => {
        for (;;) {
          await new Promise((r) => setTimeout(r, 0));
          log.push("task");
          if (log.includes("done")) return;
        }
      })();
      const result = await runInSlices(counting(steps, log), { now, sliceMs });
      log.push("done");
      await tasks;
      expect(result).toBe(runAtOnce(counting(steps, [])));
      // No slice runs more steps than its time allows (at least one, however slow a step is).
      const runs = log.join(",").split("task").map((run) => run.split(",").filter((x) => /^\d+$/.test(x)).length);
      expect(Math.max(...runs), `${steps} steps of ${stepMs} ms`).toBeLessThanOrEqual(Math.max(1, Math.ceil(sliceMs / stepMs)));
    }
  });

  it("ends without a result once it is no longer wanted", async () => {
    const log: (string | number)[] = [];
    let slices = 0;
    let clock = 0;
    const result = await runInSlices(counting(100, log), { now: () => (clock += 5), sliceMs: 8, wanted: () => ++slices <= 3 });
    expect(result).toBeNull();
    expect(log.length).toBeLessThan(100);
  });
});
