import { describe, expect, it } from "vitest";
import { decodeBase64 } from "./secretShapes";
import { seededRandom } from "./testing/namedBindings";

/** What atob makes of the text's longest whole run of four-character groups, as decodeBase64 has always read it. */
function throughAtob(text: string): number[] | null {
  const usable = text.replace(/=+$/, "");
  if (usable.length < 8) return null;
  try {
    return [...atob(usable.slice(0, usable.length - (usable.length % 4)))].map((c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}

describe("base64 read out of a token", () => {
  it("decodes what atob decodes and refuses what it refuses, without asking it where no text can be base64", () => {
    const random = seededRandom(23);
    // Base64's own characters, the blanks atob skips, padding in and out of place, and what no base64 holds.
    const alphabets = ["ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", "AZaz09+/=", "Ab9+/ \t\n\r\f=", "Ab9-_.:~!é"];
    for (let i = 0; i < 20_000; i += 1) {
      const from = alphabets[Math.floor(random() * alphabets.length)] + (random() < 0.1 ? "-_" : "");
      const text = Array.from({ length: Math.floor(random() * 40) }, () => from[Math.floor(random() * from.length)]).join("");
      const decoded = decodeBase64(text);
      expect(decoded === null ? null : [...decoded], text).toEqual(throughAtob(text));
    }
  });
});
