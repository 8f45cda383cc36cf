import { describe, expect, it } from "vitest";
import { valueDifference } from "./valueDifference";

describe("valueDifference", () => {
  it.each([
    ["payload 160 bytes", "payload 162 bytes", "payload ", "160", "162", " bytes"],
    ["payload 445 bytes", "payload 423 bytes", "payload ", "445", "423", " bytes"],
    ["digest 9049aad9b13fef8c", "digest 9049bb01c2d3e4f5", "digest ", "9049aad9b13fef8c", "9049bb01c2d3e4f5", ""],
    ["Vector(1.25, 2, 3)", "Vector(1.5, 2, 3)", "Vector(", "1.25", "1.5", ", 2, 3)"],
    ["Offset -5", "Offset 5", "Offset ", "-5", "5", ""],
    ["Scale 1e-5", "Scale 1e-7", "Scale ", "1e-5", "1e-7", ""],
    ["Count 10", "Count 100", "Count ", "10", "100", ""],
    ["MaxSpeed", "MaxSpeeds", "", "MaxSpeed", "MaxSpeeds", ""],
    ['"Mouse Input"', '"Mouse  Input"', '"Mouse', " ", "  ", 'Input"'],
    ["Vector(1, 1, 1))", "Vector(1, 1, 2))", "Vector(1, 1, ", "1", "2", "))"],
    ["same", "same", "same", "", "", ""],
  ])("marks %j against %j at token boundaries", (oldValue, newValue, before, old, now, after) => {
    expect(valueDifference(oldValue, newValue)).toEqual({ before, old, new: now, after });
  });

  // Random values of numbers, digests, words, spaces, signs and emoji, each changed by one edit:
  // no run of letters and digits, and no surrogate pair, is ever cut by a mark.
  it("never cuts a number, a digest or a word on either side, over generated pairs", () => {
    let seed = 0x2545f491;
    const random = (n: number) => {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      return (seed >>> 0) % n;
    };
    const pick = <T,>(list: readonly T[]) => list[random(list.length)]!;
    const hex = () => Array.from({ length: 4 + random(16) }, () => "0123456789abcdef"[random(16)]).join("");
    const token = () =>
      pick([
        () => String(random(100000)),
        () => `-${random(1000)}.${random(1000)}`,
        () => `${random(10)}e-${random(20)}`,
        hex,
        () => pick(["payload", "bytes", "digest", "Vector", "Scale3D", "Größe", "名前"]),
        () => pick([" ", "  ", ", ", "(", ")", "\t", "→", "😀", "𝒳"]),
      ])();
    const value = () => Array.from({ length: 1 + random(8) }, token).join("");
    // One edit, on whole characters (a reply's texts never hold half a surrogate pair).
    const edit = (text: string) => {
      const chars = Array.from(text);
      const at = random(chars.length + 1);
      const kind = random(3);
      const tail = chars.slice(at + (kind === 0 ? 0 : kind === 1 ? 1 + random(3) : 1)).join("");
      const middle = kind === 0 ? token() : kind === 1 ? "" : pick(["0", "7", "a", "f", "x", " ", "-"]);
      return chars.slice(0, at).join("") + middle + tail;
    };
    // A cut (a code-unit offset) splits a token when it falls inside a surrogate pair or between
    // two letters or digits.
    const word = /^[\p{L}\p{N}_]$/u;
    const cutsToken = (text: string, at: number) => {
      if (at <= 0 || at >= text.length) return false;
      if (/[\uD800-\uDBFF]/.test(text[at - 1]!)) return true;
      const before = Array.from(text.slice(0, at)).pop()!;
      const after = String.fromCodePoint(text.codePointAt(at)!);
      return word.test(before) && word.test(after);
    };
    for (let i = 0; i < 4000; i++) {
      const oldValue = value();
      const newValue = edit(oldValue);
      const d = valueDifference(oldValue, newValue);
      expect(d.before + d.old + d.after).toBe(oldValue);
      expect(d.before + d.new + d.after).toBe(newValue);
      if (oldValue === newValue) continue;
      for (const [text, part] of [[oldValue, d.old], [newValue, d.new]] as const) {
        const cuts = [d.before.length, d.before.length + part.length];
        for (const at of cuts) expect(cutsToken(text, at), `${JSON.stringify(oldValue)} → ${JSON.stringify(newValue)} at ${at}`).toBe(false);
      }
    }
  });
});
