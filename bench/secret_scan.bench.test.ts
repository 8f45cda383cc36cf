// The secret scanner over a 10 MB diff against one pass of `grep -E` with the
// scanner's patterns (every rule, translated), over the added lines of the same diff, timed in the same run.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { SECRET_RULES } from "../ui/secrets/secretRules";
import { scanDiffForSecrets } from "../ui/secrets/secretScanner";

const ROUNDS = 7;
const GOAL = 2;

/**
 * A rule's expression in POSIX extended syntax, as grep -E reads it: lookarounds
 * dropped (grep cannot express them; it matches more, never less), named and
 * non-capturing groups made plain, back-references to a quote widened to any
 * quote, lazy repeats made greedy, class escapes spelled out, and the letters
 * of a case-insensitive rule folded into classes.
 */
function toExtended(source: string, caseInsensitive: boolean): string {
  let out = "";
  let inClass = false;
  let classText = "";
  const fold = (text: string) =>
    text.replace(/a-z/g, "a-zA-Z").replace(/A-Z/g, "A-Za-z").replace(/a-f/g, "a-fA-F").replace(/A-F/g, "A-Fa-f");
  for (let i = 0; i < source.length; i += 1) {
    const c = source[i];
    if (inClass) {
      if (c === "\\") {
        const e = source[i + 1];
        i += 1;
        classText += e === "d" ? "0-9" : e === "w" ? "A-Za-z0-9_" : e === "s" ? " \t" : e === "n" ? "" : e === "-" ? "" : e;
        if (e === "-") classText = `-${classText}`;
        continue;
      }
      if (c === "]" && classText !== "" && classText !== "^") {
        out += `[${caseInsensitive ? fold(classText) : classText}]`;
        inClass = false;
        continue;
      }
      classText += c;
      continue;
    }
    if (c === "[") {
      inClass = true;
      classText = "";
      continue;
    }
    if (c === "(" && source[i + 1] === "?") {
      const look = /^\(\?<?[=!]/.exec(source.slice(i));
      if (look) {
        // Skip the whole lookaround, nested groups included.
        let depth = 0;
        for (; i < source.length; i += 1) {
          if (source[i] === "\\") i += 1;
          else if (source[i] === "(") depth += 1;
          else if (source[i] === ")" && --depth === 0) break;
        }
        continue;
      }
      const named = /^\(\?(?::|<[A-Za-z]+>)/.exec(source.slice(i));
      out += "(";
      i += named ? named[0].length - 1 : 1;
      continue;
    }
    if (c === "\\") {
      const e = source[i + 1];
      i += 1;
      if (e === "d") out += "[0-9]";
      else if (e === "w") out += "[A-Za-z0-9_]";
      else if (e === "s") out += "[[:space:]]";
      else if (e === "b") out += "\\b";
      else if (e === "k") {
        i = source.indexOf(">", i);
        out += "[\"'`]";
      } else out += `\\${e}`;
      continue;
    }
    if ((c === "?" || c === "+" || c === "*" || c === "}") && source[i + 1] === "?") {
      out += c;
      i += 1;
      continue;
    }
    out += caseInsensitive && /[A-Za-z]/.test(c) ? `[${c.toLowerCase()}${c.toUpperCase()}]` : c;
  }
  return out;
}

// The scanner's own rules, every one, in the syntax grep reads.
const GREP_PATTERNS = SECRET_RULES.map((rule) => toExtended(rule.regex.source, rule.regex.flags.includes("i")));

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
