// Set-up of every page test: waits for a condition get a limit stretched by
// QUORVANE_TEST_SLOWNESS, as do the page's own limits on an answer (which the
// program hands the page in its test runs), and a test that reaches past this
// machine fails.
import { configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { testSlowness } from "../../../tools/test_slowness.mjs";
import { WAIT_LIMIT } from "./limits";
import { installNetworkGuard, takeBlockedRequests } from "./networkGuard";

configure({ asyncUtilTimeout: WAIT_LIMIT });
globalThis.__QUORVANE_WAIT_STRETCH__ = testSlowness();

// vi.waitFor gives up after one second unless told otherwise; here the default is the one above.
const waitFor = vi.waitFor;
vi.waitFor = ((callback, options) =>
  waitFor(callback, typeof options === "number" ? options : { timeout: WAIT_LIMIT, ...options })) as typeof vi.waitFor;

installNetworkGuard();
takeBlockedRequests(); // nothing before the first test belongs to it

afterEach(() => {
  const outside = takeBlockedRequests();
  if (outside.length > 0)
    throw new Error(`This test reached past this machine (${outside.join(", ")}); page tests may only reach loopback addresses.`);
});
