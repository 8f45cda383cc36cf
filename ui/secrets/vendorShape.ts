// How the kinds of credential that public secret scanners know are written:
// the shape a vendor gives its tokens (a fixed prefix and a body of known
// characters and length), or the vendor's name bound to a value of the
// vendor's shape.
import type { SecretRule } from "./secretRule";
import { looksRandom, shannonEntropy } from "./valueShape";

/** A token ends where token characters end. */
export const END = "(?![A-Za-z0-9_-])";

export function shape(id: string, name: string, source: string, hints: readonly string[], caseInsensitive = false): SecretRule {
  return {
    id,
    name,
    regex: new RegExp(source, caseInsensitive ? "gi" : "g"),
    description: name,
    hints,
    caseInsensitive,
    // A vendor's documentation shows its shape with a run of one letter or the alphabet in order.
    accept: (match) => shannonEntropy(match) >= 2.5,
  };
}

/**
 * A vendor whose credentials have no prefix: the vendor's name in the key,
 * then a value of the vendor's shape (gitleaks' keyword rules).
 */
export type KeyedVendor = readonly [id: string, name: string, keywords: readonly string[], value: string];

/** The arguments before the credential in a call named for its vendor: Twilio.init("AC…", "…"). */
const EARLIER_ARGUMENT = `(?:["'\`][^"'\`\\n]{1,80}["'\`]\\s*,\\s*){0,2}`;

/**
 * Whether the vendor's name a match opens with is a word of the name it
 * stands in, not letters across two words ("CameraKit" holds no "meraki",
 * "sumOfExposures" no "sumo") or inside one ("bookTable").
 */
function standsAsWord(match: string, parts: RegExpExecArray, keywords: readonly string[]): boolean {
  const keyword = keywords.find((k) => match.toLowerCase().startsWith(k.toLowerCase())) ?? "";
  const written = match.slice(0, keyword.length);
  const before = parts.input[parts.index - 1] ?? "";
  return !/[a-z][A-Z]/.test(written) && !(/[a-z]/.test(before) && /^[a-z]/.test(written));
}

/** A value of the vendor's shape bound to a name holding the vendor's name: "SENDBIRD_TOKEN=…", "sentry: …", Twilio.init(sid, "…"). */
export function keyedVendor([id, name, keywords, value]: KeyedVendor): SecretRule {
  const keyword = keywords.map((k) => k.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("|");
  return {
    id: `${id}-credential`,
    name: `${name} Credential`,
    regex: new RegExp(
      `(?:${keyword})[\\w.-]{0,20}["'\`]?\\s*(?::=|=>|\\?=|=|:|,|\\()\\s*${EARLIER_ARGUMENT}["'\`]?(${value})(?![A-Za-z0-9_=-])`,
      "gi",
    ),
    description: `${name} credential`,
    hints: keywords,
    caseInsensitive: true,
    accept: (match, parts) =>
      standsAsWord(match, parts, keywords) && (looksRandom(parts[1], Math.min(14, parts[1].length)) || /^[0-9]{16,}$/.test(parts[1])),
  };
}
