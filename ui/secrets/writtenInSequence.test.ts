import { describe, expect, it } from "vitest";
import { xorshiftRandom } from "../lib/testing/seededRandom";
import { scanLines, textLines } from "./secretScanner";
import { writtenInSequence } from "./writtenInSequence";

const DIGITS = "0123456789";
const LOWER = "abcdefghijklmnopqrstuvwxyz";
const UPPER = LOWER.toUpperCase();
/** The alphabets generated credentials are drawn from, digits alone and hex among them, where runs in order come easiest. */
const ALPHABETS = [DIGITS, "0123456789abcdef", "0123456789ABCDEF", LOWER, UPPER + "234567", UPPER + LOWER, UPPER + LOWER + DIGITS, `${UPPER}${LOWER}${DIGITS}-_`, `${UPPER}${LOWER}${DIGITS}!@#$%^&*()-_=+[]{}:;,.?/~`];
const ORDERS = [DIGITS, LOWER, UPPER];

describe("a value written in sequence", () => {
  it.each([
    ["counted", "1234567890"],
    ["an alphabet", "abcdefghijkl"],
    ["hex digits in order", "0123456789abcdef0123456789ABCDEF"],
    ["a short unit repeated", "1234-1234-1234"],
    ["runs with a few breaks", "abc123xyz-456def789ghij-klmnopqrstuvwx"],
    ["after a vendor's prefix", "xoxp-1234567890"],
    ["after a prefix of letters", "dapi123456789012345678a9bc01234defg5"],
  ])("%s: %s", (_form, value) => {
    expect(writtenInSequence(value)).toBe(true);
  });

  it.each([
    ["a run in a piece of it", "Abcd1234!"],
    ["a run beside a random part", "xoxp-1234-1234-1234-4ddbc191d40ee098cbaae6f3523ada2d"],
    ["too short to say", "abcdefg"],
    ["a key's base64 with its zero bytes", "b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAABlwAAAAdzc2gtcn"],
    ["words", "correcthorsebattery"],
  ])("not %s: %s", (_form, value) => {
    expect(writtenInSequence(value)).toBe(false);
  });

  it("no value drawn at random is one, of any length from 8 to 64 and any alphabet", () => {
    const random = xorshiftRandom(59);
    const met: string[] = [];
    for (const alphabet of ALPHABETS)
      for (let i = 0; i < 20_000; i += 1) {
        const length = 8 + Math.floor(random() * 57);
        const value = Array.from({ length }, () => alphabet[Math.floor(random() * alphabet.length)]).join("");
        if (writtenInSequence(value)) met.push(value);
      }
    expect(met).toEqual([]);
  });

  it("every run in order drawn at random is one, whole or behind a prefix, and a break in its middle makes it none", () => {
    const random = xorshiftRandom(61);
    const missed: string[] = [];
    for (let i = 0; i < 2_000; i += 1) {
      const order = ORDERS[Math.floor(random() * ORDERS.length)];
      const length = 8 + Math.floor(random() * 9);
      const start = Math.floor(random() * order.length);
      const run = Array.from({ length }, (_, k) => order[(start + k) % order.length]).join("");
      for (const value of [run, `tok_${run}`]) if (!writtenInSequence(value)) missed.push(value);
      // Two random characters in the middle of a short run: what is left in order is a piece, not the whole.
      const broken = `${run.slice(0, 4)}${"qZ"}${run.slice(4, 6)}`;
      if (writtenInSequence(broken)) missed.push(`broken ${broken}`);
    }
    expect(missed).toEqual([]);
  });
});

describe("a stand-in written in sequence is no finding, where a random value in its place is", () => {
  const random = "q7Rk2mXwT9vLp4Zs8NcB";
  it.each([
    ["a password", (v: string) => `password = "${v}"`, "0123456789"],
    ["an environment file's token", (v: string) => `DATABRICKS_TOKEN=dapi${v}`, "123456789012345678a9bc01234defg5"],
    ["a vendor's shape", (v: string) => `"token1": "xoxp-${v}"`, "1234567890"],
    ["a PHP array's secret", (v: string) => `$config = array(secret_key => "sk_${v}");`, "abcdefghijklmnopqrstuvwxyz123"],
  ])("%s", (_form, line, stand) => {
    expect(scanLines(textLines(line(stand))).map((p) => p.finding.matchedText)).toEqual([]);
    expect(scanLines(textLines(line(random))).length, line(random)).toBeGreaterThan(0);
  });
});
