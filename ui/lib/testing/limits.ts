// The limits page tests wait under, stretched by QUORVANE_TEST_SLOWNESS.
import { testLimit } from "../../../tools/test_slowness.mjs";

/** How long a wait for a condition may take when its test names no limit of its own. */
export const WAIT_LIMIT = testLimit(30_000);

/** The time-out of a test that renders a large view or lays out a large graph. */
export const HEAVY_TEST_TIMEOUT = testLimit(120_000);
