// Set-up of every page test: waits for a condition get a limit stretched by
// QUORVANE_TEST_SLOWNESS, and a test that reaches past this machine fails.
import { configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { WAIT_LIMIT } from "./limits";
import { installNetworkGuard, takeBlockedRequests } from "./networkGuard";

configure({ asyncUtilTimeout: WAIT_LIMIT });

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
