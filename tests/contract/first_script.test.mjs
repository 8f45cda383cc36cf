// The window paints first once its first script has run: every module the
// entry reaches through static imports is read and run before that. Work the
// first frame never shows (the secret scanner and its hundreds of rules) is
// reached only through a dynamic import, so it loads when it is first used.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Modules of the page that must stay out of the first script, with why.
const laterModules = [
  ["ui/secrets/secretScanner.ts", "the secret scan runs after a status refresh or a review, never before the first paint"],
  ["ui/secrets/secretRules.ts", "the scanner's rules, compiled as the scanner first runs"],
];

const staticImport = [
  /\bimport\s+(?!type\b)[\w*{}\s,$]*?\bfrom\s*["']([^"']+)["']/g, // import { a } from "x" (not import type)
  /\bexport\s+(?!type\b)[\w*{}\s,$]*?\bfrom\s*["']([^"']+)["']/g, // export { a } from "x"
  /\bimport\s*["']([^"']+)["']/g, // import "x"
];

/** The relative modules `text` imports statically, with a value (not only types). */
export function staticImports(text) {
  const code = text.replace(/\/\*[\s\S]*?\*\//g, "").replace(/^\s*\/\/.*$/gm, "");
  const found = [];
  for (const pattern of staticImport)
    for (const match of code.matchAll(pattern)) {
      // Only names in braces, each of them a type ("import { type A, type B }"): the build drops it.
      const onlyNamed = /^(?:import|export)\s*\{([^}]*)\}\s*from/.exec(match[0]);
      if (onlyNamed && onlyNamed[1].split(",").every((name) => name.trim() === "" || /^type\s/.test(name.trim()))) continue;
      if (match[1].startsWith(".")) found.push(match[1]);
    }
  return found;
}

function resolveModule(from, name) {
  const base = resolve(dirname(from), name);
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx")])
    if (existsSync(candidate) && /\.(ts|tsx|js|mjs|json|css)$/.test(candidate)) return candidate;
  return null;
}

/** Every page module the entry reaches through static imports, as paths from the checkout. */
export function firstScript(entry = join(root, "ui/main.tsx")) {
  const reached = new Set([entry]);
  const waiting = [entry];
  while (waiting.length > 0) {
    const file = waiting.pop();
    if (!/\.(ts|tsx|js|mjs)$/.test(file)) continue;
    for (const name of staticImports(readFileSync(file, "utf8"))) {
      const target = resolveModule(file, name);
      if (target && !reached.has(target)) {
        reached.add(target);
        waiting.push(target);
      }
    }
  }
  return new Set([...reached].map((file) => relative(root, file).split("\\").join("/")));
}

test("the reader takes value imports and leaves type imports and dynamic ones", () => {
  const text = [
    'import { a } from "./a";',
    'import type { B } from "./b";',
    'import { type C, type D } from "./c";',
    'import { type E, e } from "./e";',
    'import "./styles.css";',
    'const later = () => import("./later");',
    'export { f } from "./f";',
    "// import { g } from \"./g\";",
    'import * as h from "./h";',
    'import React, { type I } from "react";',
  ].join("\n");
  assert.deepEqual(staticImports(text).sort(), ["./a", "./e", "./f", "./h", "./styles.css"]);
});

test("the window's first script leaves out what the first frame never shows", () => {
  const first = firstScript();
  assert.ok(first.has("ui/shell/App.tsx"), "the entry's own imports are followed");
  const inFirst = laterModules.filter(([path]) => first.has(path)).map(([path, why]) => `${path} (${why})`);
  assert.deepEqual(inFirst, [], "reach these through a dynamic import, or move what the first script needs of them apart");
});
