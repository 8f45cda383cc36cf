import { afterEach, describe, expect, it } from "vitest";
import { testSlowness } from "../../tools/test_slowness.mjs";
import { waitStretch, WaitLimit } from "./waitLimit";

describe("the page's wait limits", () => {
  const set = globalThis.__QUORVANE_WAIT_STRETCH__;
  afterEach(() => {
    globalThis.__QUORVANE_WAIT_STRETCH__ = set;
  });

  it("are stretched by the factor the page test set-up takes from QUORVANE_TEST_SLOWNESS", () => {
    expect(waitStretch()).toBe(testSlowness());
  });

  it.each([
    [undefined, 10_000],
    [1, 10_000],
    [2.5, 25_000],
    [0.5, 10_000],
    [0, 10_000],
    [-3, 10_000],
    [Number.NaN, 10_000],
    [Number.POSITIVE_INFINITY, 10_000],
    ["3", 10_000],
    [1e9, 10_000_000],
  ])("a factor of %s makes a limit of 10 s one of %i ms: never shorter, never unbounded", (factor, stretched) => {
    globalThis.__QUORVANE_WAIT_STRETCH__ = factor as number | undefined;
    expect(new WaitLimit(10_000).stretched()).toBe(stretched);
    expect(new WaitLimit(10_000).written).toBe(10_000);
  });
});
