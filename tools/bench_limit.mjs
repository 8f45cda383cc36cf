// How long one benchmark may run: QUORVANE_BENCH_LIMIT seconds (default 1800), the
// limit scripts/bench runs each benchmark command under. A benchmark's own time-out
// is this same figure, so a loaded machine that the command lets finish is not cut
// short by a tighter limit inside it.
export function benchLimitMs(env = process.env) {
  const seconds = Number(env.QUORVANE_BENCH_LIMIT ?? "");
  return Number.isFinite(seconds) && seconds > 0 ? Math.round(seconds * 1000) : 1_800_000;
}
