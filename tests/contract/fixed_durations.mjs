// What the checks of fixed durations share (the back-end's in product_waits, the
// page's in page_waits): every duration found in the files is a stretched wait
// limit or is named with why it is not one, and nothing named is gone.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";

/** The files under `dir` whose name `keep` takes, skipping the folders `skip` names. */
export function* filesUnder(dir, keep, skip = () => false) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!skip(entry.name)) yield* filesUnder(path, keep, skip);
    } else if (keep(entry.name)) yield path;
  }
}

/**
 * Fails on each duration `find` gives in `files` that `isLimit` does not take and
 * `named` ([file, piece, why]) does not name, and on each name no duration matched.
 */
export function assertEveryDurationExplained({ root, files, find, isLimit, named }) {
  const unexplained = [];
  const used = new Set();
  for (const file of files) {
    const name = relative(root, file).split("\\").join("/");
    for (const hit of find(readFileSync(file, "utf8"))) {
      if (isLimit(hit)) continue;
      const known = named.findIndex(([path, piece]) => path === name && hit.text.includes(piece));
      if (known >= 0) used.add(known);
      else unexplained.push(`${name}:${hit.line}: ${hit.text}`);
    }
  }
  assert.deepEqual(unexplained, [], "make these WaitLimits, or name them with the reason they are not limits on an answer");
  const stale = named.filter((_, at) => !used.has(at)).map(([path, piece]) => `${path}: ${piece}`);
  assert.deepEqual(stale, [], "these are named but no longer in the code");
}
