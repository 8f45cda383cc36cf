import { describe, expect, it } from "vitest";
import kinds from "../../src/git/failure_kinds.json";
import { seededRandom } from "../secrets/testing/namedBindings";
import { repositoryRefusal, type RepositoryRefusalKind } from "./failureKinds";

// Characters a folder's name may hold, the template's own marks among them.
const ALPHABET = ["a", "Z", "0", " ", "'", '"', "\n", "\t", "/", "\\", ".", "{", "}", "(", ")", "$", "*", "é", "文", "\u202e", "😀"];

function randomPlace(next: () => number): string {
  const length = Math.floor(next() * 24);
  let place = "/";
  for (let i = 0; i < length; i++) place += ALPHABET[Math.floor(next() * ALPHABET.length)];
  return place;
}

const fill = (template: string, values: Record<string, string>) =>
  template.replace(/\{(\w+)\}/g, (_, name: string) => values[name]);

describe("repository refusals read back by their templates", () => {
  const entries = Object.entries(kinds.repositoryRefusals) as [RepositoryRefusalKind, string][];

  it("gives every refusal's kind and places back, whatever the places hold", () => {
    const next = seededRandom(65);
    for (const [kind, template] of entries) {
      for (let round = 0; round < 300; round++) {
        const values: Record<string, string> = {};
        for (const [, name] of template.matchAll(/\{(\w+)\}/g)) values[name] = randomPlace(next);
        // The text is read trimmed: a place that ends it (git's own reason) keeps no blank tail.
        const last = /\{(\w+)\}$/.exec(template)?.[1];
        const read = last ? { ...values, [last]: values[last].trimEnd() } : values;
        expect(repositoryRefusal(`${fill(template, values)}\n`)).toEqual({ kind, values: read });
      }
    }
  });

  it("takes no other text for a refusal", () => {
    const endsWithPlace = (template: string) => /\{\w+\}$/.test(template);
    for (const [kind, template] of entries) {
      const text = fill(template, { place: "/a", other: "/b" });
      expect(repositoryRefusal(`fatal: ${text}`)).toBeNull();
      // Only a refusal that ends with a place (git's reason, the system's) holds whatever follows in it.
      const longer = repositoryRefusal(`${text} and more`);
      if (endsWithPlace(template)) expect(longer?.kind).toBe(kind);
      else if (longer) expect(endsWithPlace(kinds.repositoryRefusals[longer.kind]), `${kind} read as ${longer.kind}`).toBe(true);
    }
    expect(repositoryRefusal("")).toBeNull();
  });
});
