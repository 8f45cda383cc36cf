// The page's benchmarks run under vitest in node (they need the TypeScript sources).
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    root: ".",
    environment: "node",
    include: ["bench/**/*.bench.test.ts"],
    testTimeout: 600_000,
  },
});
