// What only the page tests use lives beside them (a testing/ folder), never among the
// product files: an export of a product module that no other product module (nor the
// module itself) uses, and a test does, is a test helper in the wrong place. A module's
// state is started afresh through ui/lib/testing/moduleState.ts, never by a reset of its own.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Pure units the product no longer calls that tests still cover, each to be settled
// with its tests (used again or removed); the list may only shrink.
const settledLater = new Set([
  "ui/git/diff/folding.ts: foldSegments",
  "ui/git/diff/highlight.tsx: HighlightedCode",
  "ui/git/gitApi.ts: apiGetFileDiff",
  "ui/git/graph/graphLayout.ts: computeGraphLayout",
  "ui/i18n/index.ts: addTextTable",
  "ui/secrets/secretRules.ts: KNOWN_SHAPE_RULES",
  "ui/secrets/secretScanner.ts: redactSecrets",
]);
// The module states' registry, read by the testing helper that starts them afresh.
const readByTestingHelpers = new Set(["ui/lib/moduleState.ts: moduleStates"]);

function pageFiles(dir, found = []) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!["node_modules", "dist"].includes(entry.name)) pageFiles(path, found);
    } else if (/\.tsx?$/.test(entry.name) && !/\.d\.ts$/.test(entry.name)) found.push(path);
  }
  return found;
}

const isTestSide = (file) => /\.test\.tsx?$/.test(file) || /[/\\](testing|testdata)[/\\]/.test(file);

/** Exports of product modules that only the test side uses, as "file: name". */
export function testOnlyExports(files) {
  const text = new Map(files.map((f) => [f, readFileSync(f, "utf8")]));
  const product = files.filter((f) => !isTestSide(f));
  const tests = files.filter(isTestSide);
  const found = [];
  for (const file of product)
    for (const m of text.get(file).matchAll(/^export (?:async )?(?:function\*?|const|let|class) (\w+)/gm)) {
      const word = new RegExp(`\\b${m[1]}\\b`, "g");
      const usedByProduct = product.some((other) => other !== file && word.test(text.get(other)));
      const usedBySelf = (text.get(file).match(word) ?? []).length > 1;
      if (!usedByProduct && !usedBySelf && tests.some((t) => new RegExp(`\\b${m[1]}\\b`).test(text.get(t))))
        found.push(`${relative(root, file).split("\\").join("/")}: ${m[1]}`);
    }
  return found;
}

test("no product module exports what only the tests use, and none exports a reset for tests", () => {
  const files = pageFiles(join(root, "ui"));
  const found = testOnlyExports(files);
  assert.deepEqual(found.filter((f) => !settledLater.has(f) && !readByTestingHelpers.has(f)), []);
  for (const listed of settledLater) assert.ok(found.includes(listed), `${listed} is settled: drop it from the list`);
  const resets = files.filter((f) => !isTestSide(f)).flatMap((f) => [...readFileSync(f, "utf8").matchAll(/^export (?:function|const) (\w*ForTests)\b/gm)].map((m) => m[1]));
  assert.deepEqual(resets, []);
});
