// The parts the rules of the kinds this scanner has always named are made of:
// key blocks, assignments, connection strings and the judges of their values.
import type { SecretRule } from "./secretRule";
import { opensCertificate } from "./secretShapes";
import { dataLineValue, judgeValue } from "./namedValue";
import { readsAsPath } from "./valueShape";

/** A key block's BEGIN line, matched whatever its letter case. */
export const KEY_BLOCK = { multiLine: true, caseInsensitive: true } as const;

export const BASE64_CLASS = "A-Za-z0-9/+=";

/** At least one digit, one upper-case and one lower-case letter before any "=". */
export function mixedBeforePadding(value: string): boolean {
  const head = value.split("=")[0];
  return /[0-9]/.test(head) && /[A-Z]/.test(head) && /[a-z]/.test(head);
}

/** A key name's closing quote and the blanks before the assignment. */
export const KEY_CLOSE = `["'\`]?\\s*`;
/** "=", ":", Go's ":=" and PHP's "=>", with blanks after. */
export const OPERATOR = `(?::=|=>|[=:])\\s*`;
/** The end of an unquoted value: the line's end, or a comment after a blank. */
export const LINE_END = `(?=\\s*$|\\s+(?:#|//))`;

/** Base64 text whose decoded head is the BEGIN line of a private key (a Kubernetes secret's data). */
export function decodesToPrivateKey(match: string): boolean {
  const usable = match.length - (match.length % 4);
  try {
    return /-----BEGIN [A-Z0-9 ]*PRIVATE KEY/i.test(atob(match.slice(0, Math.min(usable, 96))));
  } catch {
    return false;
  }
}

/** Key material mixes upper- and lower-case letters and digits; a certificate's first line is no key. */
export function mixedKeyMaterial(match: string, parts: RegExpExecArray): boolean {
  return /[0-9]/.test(match) && /[A-Z]/.test(match) && /[a-z]/.test(match) && !opensCertificate(parts[1]);
}

/**
 * A value bound to a password's or a key's name, judged as every binding is:
 * any value but a placeholder, a reference, a label or code is a credential.
 */
export function boundValueJudged(match: string, parts: RegExpExecArray): boolean {
  const quoted = quotedSecret(parts);
  const value = quoted ?? parts.groups?.pb;
  if (value === undefined) return true;
  if (quoted !== undefined) return judgeValue(value, true, true);
  return judgeValue(value, false, dataLineValue(parts.input, parts.index, parts.index + match.length - value.length) !== null);
}

/** The value a rule read between quotes: each kind of quote has its own group. */
const quotedSecret = (parts: RegExpExecArray) => parts.groups?.pq ?? parts.groups?.pq2 ?? parts.groups?.pq3;
export const boundSecret = (parts: RegExpExecArray) => quotedSecret(parts) ?? parts.groups?.pb;

export function rule(
  id: string,
  name: string,
  regex: RegExp,
  description: string,
  hints: readonly string[],
  extra: Partial<Pick<SecretRule, "caseInsensitive" | "multiLine" | "accept" | "broad" | "secretOf">> = {},
): SecretRule {
  return { id, name, regex, description, hints, ...extra };
}

export function connectionString(schemes: string): RegExp {
  return new RegExp(`(?:${schemes}):\\/\\/[^\\s'"/:@]+:[^\\s'"@]+@[^\\s'"/@]+`, "g");
}
