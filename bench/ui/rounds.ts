// Timing helpers: each benchmark times its subject and its baseline in the
// same run and prints both medians with their spread and the ratio.
export function median(values: number[]): number {
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

export function spread(values: number[]): string {
  return `${Math.min(...values).toFixed(1)}..${Math.max(...values).toFixed(1)} ms`;
}

export function timeIt(run: () => void): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

/** Runs both sides `rounds` times, interleaved, and prints the figures; returns the ratio of the medians. */
export function compare(name: string, rounds: number, subject: () => void, baseline: () => void, goal: number): number {
  const a: number[] = [];
  const b: number[] = [];
  subject();
  baseline();
  for (let i = 0; i < rounds; i++) {
    b.push(timeIt(baseline));
    a.push(timeIt(subject));
  }
  const ratio = median(a) / median(b);
  console.log(
    `${name}: ${median(a).toFixed(1)} ms (${spread(a)}) over baseline ${median(b).toFixed(1)} ms (${spread(b)}), ` +
      `ratio ${ratio.toFixed(2)} (goal at most ${goal}) over ${rounds} rounds ${ratio <= goal ? "OK" : "MISSED"}`,
  );
  return ratio;
}
