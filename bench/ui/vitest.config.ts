// The page's benchmarks: run by scripts/bench with `vitest run --config bench/ui/vitest.config.ts`.
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  test: {
    root: ".",
    environment: "happy-dom",
    include: ["bench/ui/*.bench.{ts,tsx}"],
    testTimeout: 600_000,
  },
});
