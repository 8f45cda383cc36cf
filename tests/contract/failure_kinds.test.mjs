// The kinds of failure that cross the bridge are written once, in
// src/git/failure_kinds.json, and both sides build from it. A mark spelt by hand
// on either side, or a refusal or settings file reason without its text in every
// language, fails here.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const root = new URL("../..", import.meta.url).pathname;
const kinds = JSON.parse(readFileSync(join(root, "src/git/failure_kinds.json"), "utf8"));
const marks = new Set(Object.values(kinds.marks));

function productSources(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return name === "i18n" || name === "testing" ? [] : productSources(path);
    if (/(\.test\.tsx?|_test\.cpp)$/.test(name)) return [];
    return /\.(ts|tsx|cpp|hpp)$/.test(name) ? [path] : [];
  });
}

test("every failure mark either side spells is a mark of the table", () => {
  const unknown = [];
  for (const file of [...productSources(join(root, "src")), ...productSources(join(root, "ui"))]) {
    for (const found of readFileSync(file, "utf8").matchAll(/"([A-Z][A-Z_]{2,}): /g)) {
      if (!marks.has(`${found[1]}: `)) unknown.push(`${relative(root, file)}: ${found[1]}`);
    }
  }
  assert.deepEqual(unknown, [], "marks named outside src/git/failure_kinds.json");
  for (const [name, mark] of Object.entries(kinds.marks)) assert.match(mark, /^[A-Z][A-Z_]+: $/, name);
});

// Each section of the table the page words itself, and where each language table holds its texts.
const wordedSections = [
  ["repositoryRefusals", (table) => table.errors?.repositoryRefusal],
  ["settingsFileReasons", (table) => table.settings?.fileReason],
];

test("every repository refusal and settings file reason has its text, with the same places, in every language table", () => {
  const placesOf = (text, open, close) =>
    [...text.matchAll(new RegExp(`${open}(\\w+)${close}`, "g"))].map((m) => m[1]).sort();
  const locales = join(root, "ui/i18n/locales");
  for (const file of readdirSync(locales).filter((name) => name.endsWith(".json"))) {
    const language = JSON.parse(readFileSync(join(locales, file), "utf8"));
    for (const [section, textsIn] of wordedSections) {
      const table = textsIn(language) ?? {};
      assert.deepEqual(Object.keys(table).sort(), Object.keys(kinds[section]).sort(), `${file}: ${section}`);
      for (const [kind, template] of Object.entries(kinds[section])) {
        assert.deepEqual(placesOf(table[kind], "\\{\\{", "\\}\\}"), placesOf(template, "\\{", "\\}"), `${file}: ${kind}`);
      }
    }
  }
});
