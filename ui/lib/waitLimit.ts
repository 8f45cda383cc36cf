// How long the page waits for an answer (a provider's reply, the model list, a
// Claude Code run): long past what an ordinary machine needs, yet a fixed figure
// a loaded test machine can still miss. Every such limit is a WaitLimit, so one
// factor stretches them all: the one the program stretches its own limits by
// (QUORVANE_TEST_SLOWNESS), which it hands the page only when it is above 1, and
// which the page tests' set-up sets from the same setting.

declare global {
  var __QUORVANE_WAIT_STRETCH__: number | undefined;
}

// A stretch past this is a typo, not a slower machine: waits stay bounded.
const LARGEST_STRETCH = 1000;

/** The factor every wait limit is stretched by: at least 1, read each time. */
export function waitStretch(): number {
  const given = globalThis.__QUORVANE_WAIT_STRETCH__;
  if (typeof given !== "number" || !Number.isFinite(given) || given < 1) return 1;
  return Math.min(given, LARGEST_STRETCH);
}

export class WaitLimit {
  constructor(readonly written: number) {}

  /** The written limit in milliseconds times waitStretch(). */
  stretched(): number {
    return Math.round(this.written * waitStretch());
  }
}
