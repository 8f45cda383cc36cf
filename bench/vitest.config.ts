// The page's benchmarks run under vitest in node (they need the TypeScript sources).
import { defineConfig } from "vitest/config";
import { benchLimitMs } from "../tools/bench_limit.mjs";

export default defineConfig({
  test: {
    root: ".",
    environment: "node",
    include: ["bench/**/*.bench.test.ts"],
    // The benchmark command's own limit: under load a benchmark may take long, and it still prints its figure.
    testTimeout: benchLimitMs(),
  },
});
