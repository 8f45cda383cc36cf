import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { generate as generateCommandModule } from "./tools/command_module.mjs";
import { openSourceNoticesPlugin } from "./tools/open_source_notices.mjs";
import { testLimit } from "./tools/test_slowness.mjs";

const projectRoot = fileURLToPath(new URL(".", import.meta.url));

// The page's typed command module comes from the back-end's command tables; every build,
// dev server and test run writes it first.
generateCommandModule();

export default defineConfig({
  root: "ui",
  plugins: [react(), tailwindcss(), openSourceNoticesPlugin(projectRoot)],
  clearScreen: false,
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    // Inline assets would need data: script sources; keep every file separate.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    // The page is served from the program's own memory, never over a network, so one large
    // chunk costs nothing to load; the size warning only names a web-delivery concern.
    chunkSizeWarningLimit: 4096,
  },
  // The secret gate's worker loads as a module script from the program's own origin.
  worker: { format: "es" },
  test: {
    root: ".",
    environment: "happy-dom",
    include: ["ui/**/*.test.{ts,tsx}"],
    setupFiles: ["ui/lib/testing/pageTestSetup.ts"],
    // Generous, and stretched on a slow machine: a test ends as soon as it is done.
    testTimeout: testLimit(60_000),
    hookTimeout: testLimit(60_000),
  },
});
