// Every kind's own examples: each text it must find is found under that kind,
// each text it must leave alone gives no finding at all, whatever rule.
import { describe, expect, it } from "vitest";
import { SECRET_KINDS } from "./rules";
import { scanLines, textLines } from "./secretScanner";

const findingsIn = (text: string, path = "") => scanLines(textLines(text, path)).map((p) => p.finding);

describe("every kind of secret", () => {
  it("has one rule id each and examples of both sorts", () => {
    const ids = SECRET_KINDS.map((kind) => kind.rule.id);
    expect(ids.filter((id, i) => ids.indexOf(id) !== i)).toEqual([]);
    const withoutExamples = SECRET_KINDS.filter((kind) => kind.examples.found.length === 0 || kind.examples.notFound.length === 0);
    expect(withoutExamples.map((kind) => kind.rule.id)).toEqual([]);
  });

  it.each(SECRET_KINDS.map((kind) => [kind.rule.id, kind] as const))("%s finds its examples and nothing in its near misses", (id, { examples }) => {
    for (const text of examples.found) {
      expect(findingsIn(text, examples.path).map((f) => f.patternId), text).toContain(id);
    }
    for (const text of examples.notFound) {
      expect(findingsIn(text, examples.path).map((f) => `${f.patternId}: ${f.matchedText}`), text).toEqual([]);
    }
  });
});
