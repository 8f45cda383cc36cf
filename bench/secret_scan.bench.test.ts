// The secret scanner over a 10 MB diff against one pass of `grep -E` with the
// scanner's patterns (every rule, translated), over the added lines of the same diff, timed in the same run.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { GREP_PATTERNS } from "./support/secretGrepPatterns";
import { scanDiffForSecrets } from "../ui/secrets/secretScanner";

const ROUNDS = 7;
const GOAL = 2;


const CODE_LINES = [
  "export function computeTotals(items: LineItem[], taxRate: number): Totals {",
  "  const subtotal = items.reduce((sum, item) => sum + item.price * item.quantity, 0);",
  "  if (!items.length) return { subtotal: 0, tax: 0, total: 0 };",
  "    console.log(`Processed ${items.length} items for order ${order.id}`);",
  "  // Round to cents so the receipt matches what the payment provider charged.",
  "  return { subtotal, tax: Math.round(subtotal * taxRate * 100) / 100, total };",
  "import { useCallback, useEffect, useMemo, useRef, useState } from \"react\";",
  "const password = process.env.DATABASE_PASSWORD;",
  "  private readonly cache = new Map<string, Promise<ResolvedModule>>();",
  "}",
  "",
];

function buildDiff(targetBytes: number): string {
  const parts: string[] = [];
  let size = 0;
  let file = 0;
  while (size < targetBytes) {
    const header = `diff --git a/src/module${file}.ts b/src/module${file}.ts\n--- a/src/module${file}.ts\n+++ b/src/module${file}.ts\n@@ -1,40 +1,60 @@\n`;
    parts.push(header);
    size += header.length;
    for (let i = 0; i < 60; i += 1) {
      const code = CODE_LINES[(i * 7 + file) % CODE_LINES.length];
      const prefix = i % 3 === 0 ? " " : i % 5 === 0 ? "-" : "+";
      const line = `${prefix}${code}\n`;
      parts.push(line);
      size += line.length;
    }
    if (file % 500 === 0) {
      const secret = `+const token = "${["gh", "p_"].join("")}${"A1b2C3d4E5".repeat(4).slice(0, 36)}";\n`;
      parts.push(secret);
      size += secret.length;
    }
    file += 1;
  }
  return parts.join("");
}

function stats(times: number[]) {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted[sorted.length - 1] };
}

const fmt = (ms: number) => `${ms.toFixed(1)} ms`;

it("secret scan of a 10 MB diff against grep -E", () => {
  const diff = buildDiff(10 * 1024 * 1024);
  const dir = mkdtempSync(join(tmpdir(), "quorvane-bench-"));
  try {
    const added = diff
      .split("\n")
      .filter((l) => l.startsWith("+") && !l.startsWith("+++ "))
      .map((l) => l.slice(1))
      .join("\n");
    const addedFile = join(dir, "added.txt");
    writeFileSync(addedFile, added + "\n");
    for (const pattern of GREP_PATTERNS) {
      try {
        execFileSync("grep", ["-E", "-c", "-e", pattern, "/dev/null"], { stdio: "pipe" });
      } catch (failure) {
        if ((failure as { status?: number }).status !== 1) throw new Error(`grep cannot read the pattern ${pattern}`);
      }
    }
    const grepArgs = ["-E", "-c", ...GREP_PATTERNS.flatMap((p) => ["-e", p]), addedFile];
    const ours: number[] = [];
    const grep: number[] = [];
    let findings = 0;
    scanDiffForSecrets(diff); // warm-up
    for (let round = 0; round < ROUNDS; round += 1) {
      let start = performance.now();
      findings = scanDiffForSecrets(diff).findings.length;
      ours.push(performance.now() - start);
      start = performance.now();
      try {
        execFileSync("grep", grepArgs, { encoding: "utf8" });
      } catch {
        // grep exits 1 when nothing matches; the time still counts.
      }
      grep.push(performance.now() - start);
    }
    const a = stats(ours);
    const b = stats(grep);
    const ratio = a.median / b.median;
    console.log(
      [
        `secret scan, ${(diff.length / 1048576).toFixed(1)} MB diff, ${findings} findings, ${ROUNDS} rounds`,
        `  scanner:  median ${fmt(a.median)} (spread ${fmt(a.min)} .. ${fmt(a.max)})`,
        `  grep -E:  median ${fmt(b.median)} (spread ${fmt(b.min)} .. ${fmt(b.max)})`,
        `  ratio ${ratio.toFixed(2)} (goal <= ${GOAL}: ${ratio <= GOAL ? "met" : "NOT met"})`,
      ].join("\n"),
    );
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
