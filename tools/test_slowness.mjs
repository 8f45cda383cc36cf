// One setting stretches every limit the tests wait under: QUORVANE_TEST_SLOWNESS
// (default 1). A busy or small machine raises it; no test waits longer for it
// unless what it waits for is late.
export function testSlowness(env = process.env) {
  const raw = env.QUORVANE_TEST_SLOWNESS;
  if (raw === undefined || raw.trim() === "") return 1;
  const value = Number(raw);
  if (!Number.isFinite(value) || value < 1)
    throw new Error(`QUORVANE_TEST_SLOWNESS must be a number of at least 1, not "${raw}"`);
  return value;
}

/** A limit of `ms` milliseconds on an ordinary machine, stretched by the setting. */
export function testLimit(ms, env = process.env) {
  return Math.round(ms * testSlowness(env));
}
