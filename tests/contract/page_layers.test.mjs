// The page's folders are layers, as the back-end's libraries are: a folder may
// import from the folders below it and from none above. The places where one
// feature shows another's view are the only imports that look upward, and each
// is listed here with the reason.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Bottom first. "." is the entry (ui/main.tsx), which puts the page together.
export const layers = ["lib", "i18n", "controls", "settings", "secrets", "git", "uasset", "git-ops", "ai", "review", "shell", "."];

// The upward imports, by importing file and imported module (both from the checkout's root).
export const compositions = [
  ["ui/git/history/CommitDetail.tsx", "ui/git-ops/imageFiles", "the commit detail picks the image diff for an image"],
  ["ui/git/history/CommitDetail.tsx", "ui/git-ops/ImageDiffView", "and shows it"],
  ["ui/git/history/CommitDetail.tsx", "ui/uasset/lazyUassetDiffView", "the commit detail shows an asset package's diff"],
  ["ui/git/history/CommitDetail.tsx", "ui/uasset/blueprintWindow", "and opens its asset window"],
  ["ui/settings/dialog/SettingsModal.tsx", "ui/git-ops/lfs/LfsSettingsPage", "the settings dialog shows the LFS page"],
  ["ui/settings/dialog/SettingsModal.tsx", "ui/ai/AiSettingsPage", "the AI providers page"],
  ["ui/settings/dialog/SettingsModal.tsx", "ui/review/settings/ProfilesPage", "the review profiles page"],
  ["ui/settings/dialog/SettingsModal.tsx", "ui/review/settings/RulesSettingsPage", "the review rules page"],
  ["ui/settings/dialog/SettingsModal.tsx", "ui/shell/about/AboutPage", "and the about page"],
  ["ui/ai/AiSettingsPage.tsx", "ui/review/reviewService", "the AI page tests a key and lists models through the review service"],
  ["ui/lib/commands.ts", "ui/commandTable.generated", "the command module's types come from the back-end's tables, which name each feature's reply types"],
];

const specifierPatterns = [
  /\b(?:import|export)\s+(?:type\s+)?[\w*{}\s,$]*?\bfrom\s*["']([^"']+)["']/g,
  /\bimport\s*["']([^"']+)["']/g,
  /\bimport\s*\(\s*["']([^"']+)["']\s*\)/g,
  /\bvi\.(?:mock|doMock|importActual)\s*\(\s*["']([^"']+)["']/g,
];

/** The module names a source file imports, in the order they appear. */
export function importedModules(text) {
  const found = [];
  for (const pattern of specifierPatterns)
    for (const match of text.matchAll(pattern)) found.push({ at: match.index, name: match[1] });
  return found.sort((a, b) => a.at - b.at).map((f) => f.name);
}

function* pageSources(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (entry.name !== "node_modules" && entry.name !== "dist") yield* pageSources(path);
    } else if (/\.(ts|tsx|mts|js|mjs)$/.test(entry.name)) yield path;
  }
}

const posix = (path) => path.split(sep).join("/");
const withoutExtension = (path) => path.replace(/\.(ts|tsx|mts|js|mjs)$/, "");

/** Every relative import under ui/, as { file, module } paths from the checkout's root. */
export function pageImports(checkout) {
  const imports = [];
  for (const file of pageSources(join(checkout, "ui")))
    for (const name of importedModules(readFileSync(file, "utf8"))) {
      if (!name.startsWith(".")) continue;
      const target = resolve(dirname(file), name);
      imports.push({
        file: posix(relative(checkout, file)),
        module: posix(relative(checkout, target)),
        isFolder: existsSync(target) && statSync(target).isDirectory(),
      });
    }
  return imports;
}

/** The layer a path under ui/ belongs to: its first folder, or "." for the files beside the entry. */
function layerOf(path, isFolder = false) {
  const parts = path.split("/");
  if (parts[0] !== "ui") return null;
  return parts.length > 2 || isFolder ? parts[1] : ".";
}

/** The imports that cross folders against the order, and the files in no layer. */
export function layerProblems(imports, order = layers, allowed = compositions) {
  const listed = new Set(allowed.map(([file, module]) => `${file} ${module}`));
  const problems = new Set();
  for (const { file, module, isFolder } of imports) {
    const from = layerOf(file);
    const to = layerOf(module, isFolder);
    if (to === null || from === to) continue;
    for (const layer of [from, to])
      if (!order.includes(layer)) problems.add(`ui/${layer} is in no layer: place it in the order`);
    if (!order.includes(from) || !order.includes(to)) continue;
    if (order.indexOf(to) > order.indexOf(from) && !listed.has(`${file} ${withoutExtension(module)}`))
      problems.add(`${file} imports ${module}: ${from} is below ${to}`);
  }
  return [...problems];
}

test("the reader finds every kind of import", () => {
  const source = [
    'import { a,',
    '  type B } from "../controls/ContextMenu";',
    'import type { C } from "./types";',
    'export { d } from "../lib/invoke";',
    'export * from "./all";',
    'import "./styles.css";',
    'const view = lazy(() => import("../review/ReviewCurtain"));',
    'vi.mock("../git/gitApi", () => ({}));',
    'import React from "react";',
    '// this line only mentions a file from "./elsewhere"',
  ].join("\n");
  assert.deepEqual(importedModules(source), [
    "../controls/ContextMenu", "./types", "../lib/invoke", "./all", "./styles.css",
    "../review/ReviewCurtain", "../git/gitApi", "react",
  ]);
});

test("an import may look down the order or within its folder, and upward only where it is listed", () => {
  const order = ["lib", "controls", "git", "shell", "."];
  const allowed = [["ui/git/Detail.tsx", "ui/shell/View", "a composition"]];
  const cases = [
    [{ file: "ui/git/a.ts", module: "ui/lib/invoke" }, []],
    [{ file: "ui/git/history/a.ts", module: "ui/git/diff/b" }, []],
    [{ file: "ui/main.tsx", module: "ui/shell/App" }, []],
    [{ file: "ui/git/Detail.tsx", module: "ui/shell/View.tsx" }, []],
    [{ file: "ui/git/Other.tsx", module: "ui/shell/View" }, ["ui/git/Other.tsx imports ui/shell/View: git is below shell"]],
    [{ file: "ui/controls/Menu.tsx", module: "ui/lib", isFolder: true }, []],
    [{ file: "ui/controls/Menu.tsx", module: "ui/shell", isFolder: true }, ["ui/controls/Menu.tsx imports ui/shell: controls is below shell"]],
    [{ file: "ui/lib/a.ts", module: "ui/styles.css" }, ["ui/lib/a.ts imports ui/styles.css: lib is below ."]],
    [{ file: "ui/extra/a.ts", module: "ui/lib/invoke" }, ["ui/extra is in no layer: place it in the order"]],
  ];
  for (const [link, expected] of cases) assert.deepEqual(layerProblems([link], order, allowed), expected, JSON.stringify(link));
});

test("no import under ui/ crosses folders against the order of the layers", () => {
  const imports = pageImports(root);
  assert.ok(imports.length > 500, `read ${imports.length} imports`);
  assert.deepEqual(layerProblems(imports), []);
});

test("each listed upward import is still made", () => {
  const made = new Set(pageImports(root).map(({ file, module }) => `${file} ${withoutExtension(module)}`));
  for (const [file, module] of compositions) assert.ok(made.has(`${file} ${module}`), `${file} no longer imports ${module}: drop it from the list`);
});
