// Every credential name in every syntax, 1,000 random values per cell (8 to
// 40 characters: letters, letters and digits, with symbols, segments joined
// by path and address characters, words with blanks), through the redaction
// of chat messages and tool results, drawn anew at each run: the bindings
// whose value was sent, of how many, with the time taken. The suite runs the
// same cells with fixed seeds (ui/secrets/bindingDraws*.test.ts).
import { expect, it } from "vitest";
import { redactFoundSecrets } from "../ui/secrets/secretScanner";
import { sentBindings } from "../ui/secrets/testing/namedBindings";

const DRAWS_PER_CELL = Number(process.env.QUORVANE_BINDING_DRAWS ?? 1000);

it("no value bound to a credential's name is sent", () => {
  const seed = Number(process.env.QUORVANE_BINDING_SEED ?? Date.now() >>> 0);
  const started = performance.now();
  const { cells, checked, sent } = sentBindings((text) => redactFoundSecrets(text), DRAWS_PER_CELL, seed);
  const seconds = (performance.now() - started) / 1000;
  console.log(`seed ${seed}: ${cells} cells x ${DRAWS_PER_CELL} draws: ${checked} bindings, ${sent.length} sent, ${seconds.toFixed(1)} s`);
  for (const s of sent.slice(0, 20)) console.log(`sent (${s.syntax}, ${s.kind}): ${s.text}`);
  expect(sent).toEqual([]);
});
