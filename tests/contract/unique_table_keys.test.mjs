// The tables several people add to at once (the failure kinds, the command tables, the
// language tables) are merged by hand often. A key written twice in one object survives
// JSON.parse silently, the last one winning, so a merge that keeps both sides can hide an
// edit: no object of these tables may hold a key twice.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

const root = new URL("../..", import.meta.url).pathname;

/** The keys met twice in one object of `text`, each with its object's path. */
function repeatedKeys(text) {
  const repeated = [];
  let at = 0;
  const space = () => {
    while (/\s/.test(text[at] ?? "")) at++;
  };
  const string = () => {
    const start = at++;
    while (text[at] !== '"') at += text[at] === "\\" ? 2 : 1;
    at++;
    return JSON.parse(text.slice(start, at));
  };
  const value = (path) => {
    space();
    if (text[at] === "{") {
      at++;
      const seen = new Set();
      for (space(); text[at] !== "}"; space()) {
        if (text[at] === ",") {
          at++;
          space();
        }
        const key = string();
        if (seen.has(key)) repeated.push(`${path}/${key}`);
        seen.add(key);
        space();
        at++; // the colon
        value(`${path}/${key}`);
        space();
      }
      at++;
    } else if (text[at] === "[") {
      at++;
      for (let i = 0; (space(), text[at] !== "]"); i++) {
        if (text[at] === ",") at++;
        value(`${path}[${i}]`);
        space();
      }
      at++;
    } else if (text[at] === '"') string();
    else while (!/[\s,}\]]/.test(text[at] ?? " ")) at++;
  };
  JSON.parse(text);
  value("");
  return repeated;
}

const tables = [
  "src/git/failure_kinds.json",
  ...readdirSync(join(root, "src/lib/command_table")).filter((n) => n.endsWith(".json")).map((n) => `src/lib/command_table/${n}`),
  ...readdirSync(join(root, "ui/i18n/locales")).filter((n) => n.endsWith(".json")).map((n) => `ui/i18n/locales/${n}`),
];

test("no object of a shared table holds a key twice", () => {
  for (const table of tables) assert.deepEqual(repeatedKeys(readFileSync(join(root, table), "utf8")), [], table);
});

test("the reader finds a key written twice at any depth, and nothing in a table without one", () => {
  assert.deepEqual(repeatedKeys('{"a": {"b": 1, "c": [ {"d": "x", "d": "y"} ], "b": 2}, "e": "}\\"{"}'), ["/a/c[0]/d", "/a/b"]);
  assert.deepEqual(repeatedKeys('{"a": [1, 2, {"b": null}], "c": {"a": true}}'), []);
});
