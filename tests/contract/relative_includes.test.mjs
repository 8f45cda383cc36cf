// Each layer's include root lets it name only the layers below it, but a quoted
// include is looked for beside the including file first, so "../framework/x.hpp"
// from src/git would get past the build's check. No source includes that way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));

function* sources(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* sources(path);
    else if (/\.(cpp|hpp|h)$/.test(entry.name)) yield path;
  }
}

export function relativeIncludes(text) {
  return [...text.matchAll(/^\s*#\s*include\s*"([^"]*\.\.[^"]*)"/gm)].map((m) => m[1]);
}

test("the reader finds an include that climbs out of its folder", () => {
  assert.deepEqual(relativeIncludes('#include "git/core.hpp"\n  # include "../framework/reply.hpp"\n'), ["../framework/reply.hpp"]);
});

test("no back-end source includes a header by a path that climbs out of its folder", () => {
  const found = [];
  for (const file of sources(join(root, "src")))
    for (const include of relativeIncludes(readFileSync(file, "utf8"))) found.push(`${relative(root, file)}: "${include}"`);
  assert.deepEqual(found, []);
});
