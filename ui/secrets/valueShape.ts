// How a value reads: random like a generated credential, a placeholder that
// stands for one, or a reference to one held elsewhere.
import { rememberingRecent } from "./recentAnswers";
import { writtenInSequence } from "./writtenInSequence";

/** Shannon entropy of the text's characters, in bits per character. */
export function shannonEntropy(text: string): number {
  if (text.length === 0) return 0;
  const counts = new Map<number, number>();
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    counts.set(c, (counts.get(c) ?? 0) + 1);
  }
  let bits = 0;
  for (const count of counts.values()) {
    const p = count / text.length;
    bits -= p * Math.log2(p);
  }
  return bits;
}

const DIGIT = /[0-9]/;
const UPPER = /[A-Z]/;
const LOWER = /[a-z]/;
const LETTER = /[A-Za-z]/;

/** A run of eight characters in sequence ("abcdefgh", "01234567"): an alphabet written out, not a value. */
function holdsSequence(token: string): boolean {
  let run = 1;
  for (let i = 1; i < token.length; i += 1) {
    run = token.charCodeAt(i) === token.charCodeAt(i - 1) + 1 ? run + 1 : 1;
    if (run >= 8) return true;
  }
  return false;
}

/** A word of an identifier: three letters or more, or two with a vowel ("Is", "To", "Up"), as random pairs seldom have. */
const isWordPart = (part: string) => /^[A-Z]?[a-z]{2,}$/.test(part) || /^[A-Z][a-z]$/.test(part) && /[aeiouyAEIOU]/.test(part);

/**
 * Whether a token is words run together, as identifiers and test names are
 * ("AnAnswerIsReadUpTo32MiB", "MaterialExpressionConstant3Vector_0"): most of
 * its letters stand in capitalised or lower-case words, with the vowels words have.
 */
export function readsAsWords(token: string): boolean {
  // Without capitals a word cannot be told from a random run of lower-case letters.
  if (!/[A-Z][^A-Z]*[A-Z]/.test(token) || !/[a-z]/.test(token)) return false;
  const letters = token.replace(/[^A-Za-z]/g, "").length;
  let inWords = 0;
  for (const word of token.match(/[A-Z]?[a-z]+|[A-Z]+(?![a-z])/g) ?? []) if (isWordPart(word)) inWords += word.length;
  // Words carry vowels: about two letters in five, against one in five of random letters.
  const vowels = token.replace(/[^AEIOUaeiou]/g, "").length;
  return inWords / letters >= 0.7 && vowels / letters >= 0.3;
}

/** Whether a token is generated rather than written: no alphabet written out, no words run together. */
export function readsAsGenerated(token: string): boolean {
  return !holdsSequence(token) && !readsAsWords(token);
}

/**
 * Whether a run of token characters reads as generated: letters and digits
 * mixed with a spread of characters, or a long mixed-case run of high entropy.
 * Words, identifiers and numbers do not.
 */
export function looksRandom(token: string, minLength = 16): boolean {
  if (token.length < minLength || !readsAsGenerated(token)) return false;
  const entropy = shannonEntropy(token);
  if (DIGIT.test(token) && LETTER.test(token)) {
    // A digit or two in a word ("utf8", "base64Encoder", "v2") is still a word.
    const digits = token.replace(/[^0-9]/g, "").length;
    if (digits < 2 && token.length < 24) return false;
    return entropy >= Math.min(3.2, Math.log2(token.length) - 0.6);
  }
  if (UPPER.test(token) && LOWER.test(token) && token.length >= 30) return entropy >= 4.2;
  return false;
}

/** A folder or file name of a path: words run together ("secretGrepPatterns", "SK_Knight"), with short capitals or numbers among them ("UI", "copy0"). */
const PATH_PART = /^(?:[A-Z]?[a-z]{2,}|[A-Z]{2,4}(?![a-z])|[0-9]{1,4}|[_-])+$/;
/** git's "a/" and "b/" before a diff's paths, or a path's first short folder. */
const PATH_HEAD = /^[A-Za-z]{1,3}$/;

/**
 * Whether a run of base64 characters is a path ("a/src/settings/GeneralPage"):
 * folders split by "/", each a name as people write them, where a key's
 * slashes fall between random runs.
 */
export function readsAsPath(token: string): boolean {
  if (!token.includes("/") || token.includes("+")) return false;
  const parts = token.split("/").filter((part) => part.length > 0);
  return parts.length >= 2 && parts.every((part, i) => PATH_PART.test(part) || (i === 0 && PATH_HEAD.test(part)));
}

/** The lengths of hex digests: MD5, SHA-1, SHA-224, SHA-256, SHA-384, SHA-512. */
export const DIGEST_HEX_LENGTHS = new Set([32, 40, 56, 64, 96, 128]);
const isHexDigest = (part: string) => /^[0-9a-fA-F]+$/.test(part) && DIGEST_HEX_LENGTHS.has(part.length);

/**
 * Whether a token is a name with a digest between its words
 * ("MATERIALSHADER_<sha1>_SM6"), as cache keys and hashed chunk names are:
 * the digest says what was hashed, and no other part reads as generated.
 */
export function readsAsHashedName(token: string): boolean {
  const parts = token.split(/[_-]+/);
  const inner = parts.slice(0, -1);
  return parts.length >= 2 && inner.some(isHexDigest) && parts.every((part, i) => (i < parts.length - 1 && isHexDigest(part)) || !looksRandom(part, 16));
}

/** Texts that stand for a credential without being one. */
const PLACEHOLDER_WORDS =
  /^(?:change[-_ ]?(?:me|it|this)|password\d?|passwd|secret|token|api[-_ ]?key|key|none|null|nil|undefined|true|false|yes|no|on|off|empty|default|example|sample|test|testing|dummy|fake|mock|placeholder|redacted|hidden|masked|todo|tbd|fixme|required|optional|string|value|\[redacted-secret\])$/i;
/** Whole values that stand for one held elsewhere, or for none. */
const PLACEHOLDER_SHAPES = [
  /^\$\{[^}]*\}$/, // ${VAR}
  /^\$\([^)]*\)$/, // $(VAR)
  /^\$[A-Za-z_][A-Za-z0-9_]*$/, // $VAR
  /^\{\{.*\}\}$/, // {{ template }}
  /^\{[A-Za-z_][\w.]*\}$/, // {name}; a random value in braces is a value, as docs write one
  /^\{[^{}]*\([^{}]*\)[^{}]*\}$/, // {base64(user:password)}: an expression a template fills in
  /^<[^<>]*>$/, // <your-key>, <user:password>
  /^%\(?[A-Za-z_]\w*\)?s?%?$/, // %(name)s, %NAME%
  /^#\{[^}]*\}$/, // #{ruby}
  /^@[A-Za-z_]\w*@$/, // @AUTOCONF@
  /^\[[A-Za-z_ -]+\]$/, // [your key]
  /^(.)\1+$/, // xxxxxx, ******, 000000
  /^ENC\[[A-Za-z0-9_]+,data:.*\]$/, // a value SOPS encrypted
  /^@Microsoft\.KeyVault\(.*\)$/, // an Azure Key Vault reference
  /^!vault\b/, // an Ansible Vault value's tag
  /^(?:var|local|module|data)\.[A-Za-z_][\w-]*(?:\.[A-Za-z_][\w-]*|\[\d+\])*$/, // a Terraform reference
];
/** Words a placeholder is written in: "your_api_key_here", "example-password", "<db password>". */
const PLACEHOLDER_VOCABULARY = new Set([
  "your", "my", "the", "a", "an", "here", "goes", "enter", "insert", "put", "replace", "paste", "add", "set", "new", "real",
  "actual", "own", "example", "sample", "placeholder", "dummy", "fake", "mock", "test", "changeme", "change", "me", "this",
  "it", "redacted", "secret", "password", "pass", "passwd", "pwd", "token", "key", "api", "access", "auth", "client", "app",
  "db", "database", "user", "username", "admin", "value", "string", "private", "personal", "bot", "service", "account", "id",
  "to", "with", "of", "for", "xxx", "xxxx", "todo", "fixme",
]);
const PLACEHOLDER_MARKERS = new Set(["your", "my", "here", "enter", "insert", "replace", "paste", "example", "sample", "placeholder", "dummy", "fake", "mock", "changeme", "redacted", "todo", "fixme"]);

/** A value written only in a placeholder's words, one of them saying it is one. */
function writtenAsPlaceholder(value: string): boolean {
  if (!/^[A-Za-z][A-Za-z0-9 _.-]*$/.test(value)) return false;
  // Each word whole: digits are part of a word ("my_a5a496" is no placeholder).
  const words = value
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .toLowerCase()
    .split(/[ _.-]+/)
    .filter(Boolean);
  return (
    words.length >= 2 &&
    words.every((w) => PLACEHOLDER_VOCABULARY.has(w)) &&
    words.some((w) => PLACEHOLDER_MARKERS.has(w)) &&
    // Short words alone ("my", "a", "id") random letters spell too often.
    words.some((w) => w.length >= 4)
  );
}

/** A reference to a value held elsewhere, as a whole value: the environment, a vault, a secret store. */
const REFERENCE =
  /^(?:process\.env|import\.meta\.env|os\.environ|os\.getenv|getenv\(|System\.getenv|ENV(?:\[|\.fetch)|Environment\.GetEnvironmentVariable|secrets\.|vault:|\$\{\{|\$env:|env\()/;

/** A filler: a run that stands for hidden or left-out characters. */
const FILLER = /x{4,}|X{4,}|\*{4,}|\.{3,}|…+|•{3,}|#{4,}|([A-Za-z0-9])\1{7,}/g;
/** Words a documentation's sample says it is one by: "PUT_YOUR_TOKEN_HERE", "your-key-here". */
const SAMPLE_MARK = /(?:^|[_\W])(?:put[_-])?your[_-]|[_-]here(?:[_\W]|$)/i;

/** A vendor's prefix and a filler that makes most of the rest: "ghp_xxxx…", "AKIAXXXXXXXXXXXXXXXX", "sk-...". */
function filledIn(value: string): boolean {
  const filler = (value.match(FILLER) ?? []).reduce((sum, run) => sum + run.length, 0);
  return filler > 0 && filler * 2 >= value.length - Math.min(8, /^[A-Za-z0-9]*[_-]/.exec(value)?.[0].length ?? 0);
}

/** A value in braces that reads as generated: documentation writes a real value so ("{ZqL5kVrX1n8tA2}"). */
const inBracesRandom = (value: string) => /^\{[A-Za-z0-9_.-]+\}$/.test(value) && looksRandom(value.slice(1, -1), 12);

function readsAsPlaceholder(value: string): boolean {
  const v = value.trim();
  return PLACEHOLDER_WORDS.test(v) || (PLACEHOLDER_SHAPES.some((shape) => shape.test(v)) && !inBracesRandom(v)) || REFERENCE.test(v) || writtenAsPlaceholder(v) || filledIn(v) || SAMPLE_MARK.test(v) || writtenInSequence(v);
}

/** Whether a value stands for a credential instead of being one: a placeholder, a filler or a reference. */
export const isPlaceholder = rememberingRecent(readsAsPlaceholder);
