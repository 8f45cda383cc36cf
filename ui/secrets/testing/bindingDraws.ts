// The generated check of values bound to a credential's name at 1,000 draws
// a cell (8 to 40 characters: letters, letters and digits, with symbols,
// segments joined by the characters paths and addresses are built of, words
// with blanks), through the redaction of chat messages and tool results: none
// is sent. One test per syntax and kind of value, each with a seed of its
// own, so the same draws run every time; the cells are shared among a few
// test files, which the runner spreads over its workers.
// bench/secret_named_bindings.bench.test.ts draws anew at each run.
import { describe, expect, it } from "vitest";
import { testLimit } from "../../../tools/test_slowness.mjs";
import { redactFoundSecrets } from "../secretScanner";
import { BINDING_CELLS, seededRandom, sentInCells, VALUE_KINDS } from "./namedBindings";

const DRAWS_PER_CELL = 1000;
/** A cell is some tens of thousands of scans: a few seconds on a quiet machine, many times that on a loaded one. */
const CELL_TIMEOUT = testLimit(600_000);

const CELLS = BINDING_CELLS.flatMap((cells, i) => VALUE_KINDS.map((kind, k) => [cells.syntax[0], kind, cells, 1 + i * VALUE_KINDS.length + k] as const));

/** Registers the tests of the cells that fall to `part` of `parts`. */
export function describeBindingDraws(part: number, parts: number): void {
  describe(`1,000 values drawn for each credential name and syntax, none sent (part ${part + 1} of ${parts})`, () => {
    it.each(CELLS.filter((_, i) => i % parts === part))("%s, %s", (_syntax, kind, cells, seed) => {
      const { checked, sent } = sentInCells((text) => redactFoundSecrets(text), cells, kind, DRAWS_PER_CELL, seededRandom(seed));
      expect(checked).toBe(cells.names.length * DRAWS_PER_CELL);
      expect(sent.slice(0, 5)).toEqual([]);
    }, CELL_TIMEOUT);
  });
}
