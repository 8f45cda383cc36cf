// Credentials bound to a name that says what they are, in whatever syntax
// the file uses: assignments (=, :, :=, =>), JSON and YAML keys, XML elements
// and attributes, call arguments, ";"-separated connection strings,
// netrc-style "password value" pairs and HTTP authorization headers. The
// value is judged by its own shape: placeholders and references to values
// held elsewhere are left alone.
import type { SecretRule } from "./secretRule";
import { isPlaceholder, looksRandom } from "./valueShape";

/** How much a name says about its value. */
type NameStrength = "strong" | "weak";

/** Words that make any non-placeholder value a secret. */
const STRONG_WORDS = new Set([
  "pass", "password", "passwd", "pwd", "pw", "passphrase", "passcode", "secret", "secrets",
  "credential", "credentials", "creds", "cred",
]);
/** Run-together spellings of the strong words ("dbpassword", "clientsecret"). */
const STRONG_INSIDE = /password|passwd|passphrase|secret(?!ar)|credential/;
/** Words whose value is a secret only when it reads as generated. */
const WEAK_WORDS = new Set([
  "token", "tokens", "key", "keys", "apikey", "auth", "authorization", "access", "private", "signature", "sig",
  "signing", "api", "bearer", "session", "cookie", "salt", "hmac", "jwt", "otp", "totp", "oauth",
]);
const WEAK_INSIDE = /token|apikey|accesskey|authkey|privatekey|secretkey|signingkey/;
/** Last words of names that hold something about a credential, not the credential. */
const ABOUT_WORDS = new Set([
  "id", "ids", "name", "names", "type", "types", "length", "len", "size", "format", "path", "paths", "file", "files",
  "filename", "dir", "url", "uri", "urls", "endpoint", "host", "header", "headers", "field", "fields", "label",
  "title", "hint", "placeholder", "message", "msg", "error", "errors", "regex", "pattern", "count", "policy", "min",
  "max", "expiry", "expires", "expiration", "ttl", "timeout", "version", "mode", "enabled", "required", "visible",
  "location", "provider", "method", "scheme", "algorithm", "alg", "class", "kind", "style", "prompt", "input",
  "button", "changed", "reset", "index", "idx", "column", "prefix", "suffix", "help", "text", "description", "desc",
  "icon", "tooltip", "status", "state", "valid", "invalid", "strength", "rule", "rules", "option", "options",
  "link", "form", "modal", "dialog", "event", "handler", "callback", "listener", "mask", "limit", "lifetime",
  "duration", "level", "scope", "scopes", "audience", "issuer", "source", "target", "service", "store",
  "storage", "code", "board", "press", "pressed", "down", "up", "binding", "bindings", "map", "ref", "line", "lines",
  "word", "words", "re", "expr", "heading", "caption", "subtitle", "tip", "notice", "warning", "txt", "json", "yml", "yaml", "env", "ini", "cfg", "conf", "toml", "xml", "pem", "crt",
  "p12", "pfx", "jks", "js", "ts", "md",
]);
/** First words of names that are about a credential, or public by design. */
const NOT_SECRET_FIRST = new Set([
  "public", "pub", "is", "has", "show", "enable", "disable", "should", "can", "use", "toggle", "on", "no",
  "sort", "primary", "foreign", "cache", "partition", "hash", "range", "i18n", "translation", "object", "s3",
  "idempotency", "dedup", "group", "query", "lookup", "unique", "composite", "natural", "bucket", "sequence",
  "schema", "row", "csrf", "xsrf", "react", "max", "min", "num",
]);

/** The words of a name, split at separators and at changes of letter case. */
function nameWords(name: string): string[] {
  return name
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .replace(/([A-Z]+)([A-Z][a-z])/g, "$1 $2")
    .toLowerCase()
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

export function nameStrength(name: string): NameStrength | null {
  const words = nameWords(name);
  if (words.length === 0) return null;
  const last = words[words.length - 1];
  if (ABOUT_WORDS.has(last) || NOT_SECRET_FIRST.has(words[0]) || words.includes("public")) return null;
  for (let i = 0; i < words.length; i += 1) {
    const word = words[i];
    if (STRONG_WORDS.has(word) || STRONG_INSIDE.test(word)) return "strong";
    if (word === "private" && words[i + 1] === "key") return "strong";
  }
  return words.some((w) => WEAK_WORDS.has(w) || WEAK_INSIDE.test(w)) ? "weak" : null;
}

/** An unquoted value that is code: a variable, a member chain, a call. */
const CODE_REFERENCE = /^(?:[A-Za-z_$][\w$]*(?:(?:\.|::|->)[A-Za-z_$][\w$]*)*|[A-Za-z_$][\w$]*(?:\.[\w$]+)+)$/;
const YAML_REFERENCE = /^[!*&][\w.-]*$/;
/** A sentence, a message template or a format string: a text shown to someone. */
const PROSE = /(?:\S+\s+){3,}\S|[.!?:…]$|\{\{|\{\d*\}|%[sd]/;
/** Letters alone, with blanks and punctuation: a label or a word, in any script ("Cancel", "Redact & Review"). */
const LETTERS_ONLY = /^[\p{L}\p{M}\s&'’,.!?:;()_\u2026\u060c\u061b\u061f\u3000-\u303f\uff00-\uff65-]+$/u;
/** Words in title case: a label ("Adobe Client Secret", "Show Value 2"). */
const TITLE_CASE = /^(?:[\p{Lu}\d][\p{Ll}\d]*\s+)+[\p{Lu}\d][\p{Ll}\d]*$/u;
const PATH_OR_ADDRESS = /^(?:\.{0,2}\/|~\/|[A-Za-z]:\\|[a-z][a-z0-9+.-]*:\/\/)|\/[\w.-]+\.[A-Za-z0-9]{1,5}$|^[\w.-]+\.(?:pem|key|crt|cer|der|p12|pfx|jks|json|ya?ml|txt|env|pub|asc|gpg)$/;
const DOTTED_WORDS = /^[a-z]+(?:[._:-][a-z]+)+$/i;
const DIGITS_ONLY = /^\d+$/;
/** What a strong name's value needs: a digit or a sign when it is written unquoted, as words are names there. */
const NOT_PLAIN_WORD = /[^A-Za-z]/;

/** The authorization schemes whose word stands before the credential. */
const AUTH_SCHEME = /^(?:basic|bearer|token|digest|apikey|api-key|sso-key|ssws|oauth|negotiate|ntlm)\s+(\S+)$/i;

/** Whether a value bound to a credential-like name is a credential. */
export function judgeValue(strength: NameStrength, raw: string, quoted: boolean): boolean {
  let value = raw.trim();
  const scheme = AUTH_SCHEME.exec(value);
  if (scheme) value = scheme[1];
  if (value.length < 6 || isPlaceholder(value) || YAML_REFERENCE.test(value) || value.includes("${") || LETTERS_ONLY.test(value)) return false;
  if (!quoted && CODE_REFERENCE.test(value) && !looksRandom(value)) return false;
  if (strength === "weak")
    return !/\s/.test(value) && !PATH_OR_ADDRESS.test(value) && !DOTTED_WORDS.test(value) && looksRandom(value, 12);
  if (PROSE.test(value) || TITLE_CASE.test(value) || PATH_OR_ADDRESS.test(value) || (DIGITS_ONLY.test(value) && value.length < 8)) return false;
  return quoted || NOT_PLAIN_WORD.test(value);
}

/** A name holding a credential word, as programs spell it: letters, digits, "_", "-", ".", "$", "@". */
const CREDENTIAL_WORD = "(?:pass|pwd|pw|secret|token|auth|key|cred|private|signature|access|api|bearer|session|cookie|salt|hmac|jwt|otp)";
const NAME = `[A-Za-z_$@][\\w$@.-]*?${CREDENTIAL_WORD}[\\w$@.-]*|${CREDENTIAL_WORD}[\\w$@.-]*`;
const QUOTED_VALUE = `(?<q>["'\`])(?<quoted>(?:\\\\.|(?!\\k<q>)[^\\\\\\n])*)\\k<q>`;
const BARE_VALUE = `(?<bare>[^\\s"'\`;,&<>(){}\\[\\]]+)`;

const HINTS = [
  "pass", "pwd", "pw", "secret", "token", "auth", "key", "cred", "private", "signature", "access", "api", "bearer",
  "session", "cookie", "salt", "hmac", "jwt", "otp",
];

function boundValue(parts: RegExpExecArray): string | undefined {
  return parts.groups?.quoted ?? parts.groups?.bare;
}

function acceptBinding(_match: string, parts: RegExpExecArray): boolean {
  const name = parts.groups?.name ?? "";
  const strength = nameStrength(name);
  const value = boundValue(parts);
  return strength !== null && value !== undefined && judgeValue(strength, value, parts.groups?.quoted !== undefined);
}

function binding(id: string, name: string, source: string, description: string, hints: readonly string[] = HINTS): SecretRule {
  return {
    id,
    name,
    regex: new RegExp(source, "gi"),
    description,
    hints,
    caseInsensitive: true,
    broad: true,
    secretOf: boundValue,
    accept: acceptBinding,
  };
}

/** "Basic" credentials are base64 of "user:password". */
function decodesToUserPassword(value: string): boolean {
  if (!/^[A-Za-z0-9+/]+={0,2}$/.test(value) || value.length % 4 !== 0) return false;
  try {
    return /^[\x21-\x7e]{1,128}:[\x20-\x7e]{3,}$/.test(atob(value));
  } catch {
    return false;
  }
}

export const CREDENTIAL_ASSIGNMENT_RULES: readonly SecretRule[] = [
  {
    id: "http-authorization",
    name: "HTTP Authorization Credentials",
    // The header in a request, a curl line, a config or a code literal; "Basic" carries base64 of user:password.
    regex:
      /\b(?:proxy-)?authori[sz]ation["']?\s*[:=]\s*["']?\s*(?<scheme>basic|bearer|token|digest|apikey|api-key|sso-key|ssws|oauth|negotiate|ntlm)\s+(?<credential>[A-Za-z0-9._~+/=:-]{8,})/gi,
    description: "Credentials in an HTTP Authorization header",
    hints: ["authoriz", "authoris"],
    caseInsensitive: true,
    secretOf: (parts) => parts.groups?.credential,
    accept: (_m, parts) => {
      const value = parts.groups!.credential;
      if (isPlaceholder(value)) return false;
      return parts.groups!.scheme.toLowerCase() === "basic" ? decodesToUserPassword(value) || looksRandom(value, 12) : looksRandom(value, 12) || value.length >= 20;
    },
  },
  binding(
    "credential-assignment",
    "Credential Assignment",
    // name = value, name: value, name := value, name => value, "name": "value", name="value" (an XML attribute),
    // ;Password=value; (a connection string), ?token=value& (a query).
    `(?<![\\w$@])(?<nq>["'\`]?)(?<name>${NAME})\\k<nq>\\s*(?::=|=>|\\?=|\\|\\|=|=(?![=~>])|:(?![:/]))\\s*(?:${QUOTED_VALUE}|${BARE_VALUE})`,
    "A credential-like name bound to a value",
  ),
  binding(
    "credential-xml-element",
    "Credential in XML Element",
    `<(?<name>[\\w.:-]*${CREDENTIAL_WORD}[\\w.:-]*)(?:\\s[^>]*)?>(?<bare>[^<>\\s][^<>]*?)</\\k<name>\\s*>`,
    "A credential-like XML element with a value",
  ),
  binding(
    "credential-key-value-attributes",
    "Credential in Key and Value Attributes",
    // <add key="Password" value="…"/>, <entry name="token" value="…">.
    `\\b(?:key|name)\\s*=\\s*(?<nq>["'])(?<name>[^"'<>]*${CREDENTIAL_WORD}[^"'<>]*)\\k<nq>\\s+value\\s*=\\s*${QUOTED_VALUE}`,
    "A credential-like key attribute with its value attribute",
  ),
  binding(
    "credential-call-argument",
    "Credential in Call Arguments",
    // define('DB_PASSWORD', '…'), os.Setenv("API_TOKEN", "…"), config.put("secret", "…"), ("token", "…") in a tuple.
    `(?<nq>["'\`])(?<name>[\\w.$@-]*${CREDENTIAL_WORD}[\\w.$@-]*)\\k<nq>\\s*,\\s*${QUOTED_VALUE}`,
    "A credential-like name passed with its value",
  ),
  binding(
    "credential-setter",
    "Credential Passed to a Setter",
    // setPassword("…"), .withToken('…'), apiKey("…").
    `(?<![\\w$])(?<name>[A-Za-z_$][\\w$]*${CREDENTIAL_WORD}[\\w$]*|${CREDENTIAL_WORD}[\\w$]*)\\s*\\(\\s*${QUOTED_VALUE}\\s*\\)`,
    "A credential passed to a function named for it",
  ),
  binding(
    "credential-netrc",
    "Credential After Its Keyword",
    // .netrc and similar: "machine host login user password value", "passphrase value".
    `(?<![\\w$@.-])(?<name>password|passwd|passphrase)[ \\t]+(?![=:])${BARE_VALUE}`,
    "A password after its keyword, separated by blanks",
    ["passw", "passphrase"],
  ),
];
