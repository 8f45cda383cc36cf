// A value written in sequence: counted or typed out in order ("1234567890",
// "abcdefgh", "1234-1234-1234", "abc123xyz-456def789ghij-…") is a stand-in,
// not a secret. The judgement is one of odds: a generated value meets it by
// chance less than once in a trillion draws, however long it is and whatever
// its characters, so a real credential is never taken for one.

/** The fewest characters a secret part written in sequence has. */
const MIN_PART_LENGTH = 8;
/** How unlikely, in bits, a value's steps in sequence must be for a generated one: 2^-40 is about one in a trillion. */
const SURPRISE_BITS = 40;
/** The longest unit a repeated value repeats ("1234-" in "1234-1234-1234"), and the fewest characters its repeats hold. */
const MAX_UNIT = 5;
const MIN_REPEATED = 6;

/**
 * A vendor's prefix before the secret part: "sk-ant-api03-", "xoxp-", "sk_",
 * or letters right before digits ("dapi123…"). The secret part is what follows.
 */
const VENDOR_HEAD = /^(?:[A-Za-z][A-Za-z0-9]{0,7}(?:[-_][A-Za-z0-9]{1,8}){0,3}[-_]|[A-Za-z]{2,6}(?=[0-9]))/;

const isDigit = (c: number) => c >= 48 && c <= 57;
const isLower = (c: number) => c >= 97 && c <= 122;
const isUpper = (c: number) => c >= 65 && c <= 90;

/**
 * The characters that come next after `c` when counting or writing an
 * alphabet out: the next of its class, and past its end the start of the
 * classes that follow in the orders people write ("…9abc", "…z0", "…ZA", "…Za").
 */
function successors(c: number): number[] {
  if (isDigit(c)) return c === 57 ? [48, 97, 65] : [c + 1];
  if (isLower(c)) return c === 122 ? [97, 48, 65] : [c + 1];
  if (isUpper(c)) return c === 90 ? [65, 97, 48] : [c + 1];
  return [];
}

/**
 * The size of the alphabet a generator of the value would draw from, at the
 * smallest its characters allow: digits, letters of each case (six where
 * they stay within a hex digit's), and the symbols it holds.
 */
function alphabetSize(value: string): number {
  let digits = false;
  let lower = 0;
  let upper = 0;
  const symbols = new Set<number>();
  for (let i = 0; i < value.length; i += 1) {
    const c = value.charCodeAt(i);
    if (isDigit(c)) digits = true;
    else if (isLower(c)) lower = Math.max(lower, c > 102 ? 26 : 6);
    else if (isUpper(c)) upper = Math.max(upper, c > 70 ? 26 : 6);
    else symbols.add(c);
  }
  return (digits ? 10 : 0) + lower + upper + symbols.size;
}

/** log2 of the number of ways to choose `k` of `n`. */
function log2Choose(n: number, k: number): number {
  let bits = 0;
  for (let i = 1; i <= Math.min(k, n - k); i += 1) bits += Math.log2((n - Math.min(k, n - k) + i) / i);
  return bits;
}

/**
 * How unlikely it is, in bits, that a value drawn at random has as many steps
 * in sequence (to the character next in order) as this one: each step's
 * chance is the share of the alphabet that continues the one before, and the
 * steps may fall anywhere among the value's. A character repeated is no step:
 * encoded binary repeats its zero bytes ("AAAA" in a key's base64).
 */
function sequenceSurprise(value: string): number {
  const alphabet = alphabetSize(value);
  let bits = 0;
  let inSequence = 0;
  for (let i = 1; i < value.length; i += 1) {
    const next = successors(value.charCodeAt(i - 1));
    if (next.includes(value.charCodeAt(i))) {
      inSequence += 1;
      bits += Math.log2(alphabet / next.length);
    }
  }
  return bits - log2Choose(value.length - 1, inSequence);
}

/** Every character the next in its order after the one before: "12345678", "abcdefghij", "0123456789abcdef". */
function countedOut(part: string): boolean {
  for (let i = 1; i < part.length; i += 1) if (!successors(part.charCodeAt(i - 1)).includes(part.charCodeAt(i))) return false;
  return true;
}

/** A short unit repeated over the whole part, blanks apart: "1234-1234-1234", "abcabcabc". */
function repeatedUnit(part: string): boolean {
  if (/\s/.test(part)) return false;
  for (let unit = 1; unit <= MAX_UNIT && unit * 2 <= part.length; unit += 1) {
    if (part.length - unit < MIN_REPEATED) break;
    let repeats = true;
    for (let i = unit; i < part.length && repeats; i += 1) repeats = part.charCodeAt(i) === part.charCodeAt(i - unit);
    if (repeats) return true;
  }
  return false;
}

/** Whether the whole value, or the whole of its part after a vendor's prefix, is written in sequence. */
export function writtenInSequence(value: string): boolean {
  if (value.length < MIN_PART_LENGTH) return false;
  if (sequenceSurprise(value) >= SURPRISE_BITS) return true;
  const head = VENDOR_HEAD.exec(value)?.[0].length ?? 0;
  const parts = head > 0 && value.length - head >= MIN_PART_LENGTH ? [value, value.slice(head)] : [value];
  return parts.some((part) => countedOut(part) || repeatedUnit(part));
}
