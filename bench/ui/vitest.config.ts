// The page's benchmarks: run by scripts/bench with `vitest run --config bench/ui/vitest.config.ts`.
import { defineConfig } from "vitest/config";
import { benchLimitMs } from "../../tools/bench_limit.mjs";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  test: {
    root: ".",
    environment: "happy-dom",
    include: ["bench/ui/*.bench.{ts,tsx}"],
    // The benchmark command's own limit: under load a benchmark may take long, and it still prints its figure.
    testTimeout: benchLimitMs(),
  },
});
