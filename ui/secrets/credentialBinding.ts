// The reading of credentials bound to a name that says what they are, in
// whatever syntax the file uses: assignments (=, :, :=, =>), JSON and YAML
// keys, XML elements and attributes, call arguments, ";"-separated connection
// strings, netrc-style "password value" pairs and command lines. The value is
// judged by its own shape: placeholders and references to values held
// elsewhere are left alone.
import type { SecretRule } from "./secretRule";
import { CODE_AFTER, dataLineValue, isListPair, judgeValue, stringValue } from "./namedValue";
import { isCommonWord } from "./commonWords";
import { looksRandom } from "./valueShape";
import { rememberingRecent } from "./recentAnswers";

/** How much a name says about its value. */
type NameStrength = "strong" | "weak";

/** Words that make any non-placeholder value a secret. */
const STRONG_WORDS = new Set([
  "pass", "password", "passwd", "pwd", "pw", "passphrase", "passcode", "secret", "secrets",
  "credential", "credentials", "creds", "cred", "psk",
  // Redis's password for its primary.
  "masterauth",
]);
/** Words before "pass" that make it a step, a direction or a compass, not a password: "renderPass", "bypass". */
const PASS_NOT_CREDENTIAL =
  "by|com|sur|encom|tres|over|under|multi|render|sub|base|first|second|depth|pre|post|single|double|main|shadow|light|high|low|band|all|one|two|z|draw|blur|copy|forward|deferred|opaque|translucent|velocity|custom";
const PASS_AFTER = new RegExp(`^(?:${PASS_NOT_CREDENTIAL})$`);
/** Run-together spellings of the strong words ("dbpassword", "clientsecret"). */
const STRONG_INSIDE =
  new RegExp(`password|passwd|passphrase|secret(?!ar)|credential|(?<!${PASS_NOT_CREDENTIAL})(?:pass|pwd)$`);
/** Words whose value is a secret only when it reads as generated. */
const WEAK_WORDS = new Set([
  "token", "tokens", "pat", "key", "keys", "apikey", "auth", "authorization", "access", "private", "signature", "sig",
  "signing", "api", "bearer", "session", "cookie", "salt", "hmac", "jwt", "otp", "totp", "oauth",
]);
const WEAK_INSIDE = /token|apikey|accesskey|authkey|privatekey|secretkey|signingkey/;
/** Words that name a credential alone: "token", "auth", "bearer", "jwt". */
const NAMING_WORDS = new Set(["token", "tokens", "auth", "authorization", "bearer", "apikey", "jwt", "otp", "totp", "psk", "pat"]);
/** Words before "key" that make it a credential: "api_key", "encryption_key", "AUTH_KEY". */
const KEY_QUALIFIERS = new Set([
  "api", "access", "auth", "private", "secret", "signing", "sign", "encryption", "encrypt", "decryption", "crypt", "crypto",
  "master", "client", "app", "application", "license", "licence", "ssh", "deploy", "session", "hmac", "jwt", "aes", "rsa",
  "service", "server", "account", "admin", "root", "webhook", "shared", "consumer", "subscription", "integration", "cipher",
  "dev", "prod", "production", "live", "test", "user", "bot", "cloud", "wrapping",
]);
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
  "p12", "pfx", "jks", "js", "ts", "md", "hasher", "hashers", "encoder", "backend", "strategy", "driver", "validator",
  "generator", "complexity", "manager", "fingerprint", "fingerprints", "fpr", "thumbprint", "checksum", "digest",
]);
/** First words of names that are about a credential, or public by design. */
const NOT_SECRET_FIRST = new Set([
  "public", "pub", "is", "has", "show", "enable", "disable", "should", "can", "use", "toggle", "on", "no",
  "sort", "primary", "foreign", "cache", "partition", "hash", "range", "i18n", "translation", "object", "s3",
  "idempotency", "dedup", "group", "query", "lookup", "unique", "composite", "natural", "bucket", "sequence",
  "schema", "row", "csrf", "xsrf", "authenticity", "antiforgery", "react", "max", "min", "num", "recv",
]);

/** The words of a name, split at separators and at changes of letter case. */
const nameWords = rememberingRecent((name: string): readonly string[] =>
  name
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .replace(/([A-Z]+)([A-Z][a-z])/g, "$1 $2")
    .toLowerCase()
    .split(/[^a-z0-9]+/)
    .filter(Boolean),
);

/** Words before "key" that make it a lookup's key: "storageKey", "sort_key", "queryKey". */
const LOOKUP_KEY_QUALIFIERS = new Set([
  "storage", "local", "sort", "query", "map", "dict", "lookup", "row", "item", "list", "route", "event", "state", "store",
  "settings", "setting", "config", "pref", "prefs", "preference", "message", "label", "field", "column", "table", "index",
  "registry", "entry", "node", "element", "component", "tab", "menu", "shortcut", "hot", "translation", "cache", "group",
  "search", "filter", "order", "sorting", "data", "record", "context", "provider", "mutation", "swr", "react", "vue", "dedupe",
]);

/**
 * Whether a name is a lookup's key, whose value is an identifier as often as
 * a secret: the word "key" alone, or after a word that says what it looks up.
 */
export function isBareKeyName(name: string): boolean {
  const words = nameWords(name);
  const last = words[words.length - 1];
  if (last !== "key" && last !== "keys") return false;
  return words.length === 1 || (words.length === 2 && LOOKUP_KEY_QUALIFIERS.has(words[0]));
}

/** Words that join what a name holds to what it is for: "keyVaultToStoreSecrets", "pathToToken", "urlForSecrets". */
const PREPOSITIONS = new Set(["to", "for", "of", "with", "from", "in", "into"]);
/** Things that hold credentials, not credentials: a vault, a store, a manager. */
const HOLDER_WORDS = new Set(["vault", "vaults", "store", "stores", "keystore", "keyring", "keychain", "manager", "bucket", "table", "account", "folder", "directory"]);

/** Whether a name says what holds or points at a credential before a preposition: "keyVaultToStoreSecrets", "pathForToken". */
function namesAHolder(words: readonly string[]): boolean {
  const at = words.findIndex((w, i) => i > 0 && PREPOSITIONS.has(w));
  if (at < 0) return false;
  const head = words[at - 1];
  return ABOUT_WORDS.has(head) || HOLDER_WORDS.has(head);
}

export function nameStrength(name: string): NameStrength | null {
  const words = nameWords(name);
  if (words.length === 0) return null;
  const last = words[words.length - 1];
  if (ABOUT_WORDS.has(last) || NOT_SECRET_FIRST.has(words[0]) || words.includes("public") || namesAHolder(words)) return null;
  for (let i = 0; i < words.length; i += 1) {
    const word = words[i];
    if (word === "pass" && i > 0 && PASS_AFTER.test(words[i - 1])) continue;
    if (STRONG_WORDS.has(word) || STRONG_INSIDE.test(word)) return "strong";
    if (word === "private" && words[i + 1] === "key") return "strong";
  }
  // A token, an authorization, a key that is no lookup's: the name says the value is a credential.
  if (words.some((w, i) => NAMING_WORDS.has(w) || WEAK_INSIDE.test(w) || ((w === "key" || w === "keys") && i > 0 && KEY_QUALIFIERS.has(words[i - 1]))))
    return "strong";
  return words.some((w) => WEAK_WORDS.has(w)) ? "weak" : null;
}

/** A name holding a credential word, as programs spell it: letters, digits, "_", "-", ".", "$", "@". */
export const CREDENTIAL_WORD = "(?:pass|pwd|pw|secret|token|auth|key|cred|private|signature|access|api|bearer|session|cookie|salt|hmac|jwt|otp|psk|pat(?![a-z]))";
export const NAME = `[A-Za-z_$@][\\w$@.-]*?${CREDENTIAL_WORD}[\\w$@.-]*|${CREDENTIAL_WORD}[\\w$@.-]*`;
/**
 * A string literal, with the prefix some languages give it: C#'s @"…" and $"…", Python's r"…" and b"…", C++'s u8"…"
 * and L"…"; TOML's and Python's triple-quoted strings on one line.
 */
export const QUOTED_VALUE = `(?:@|\\$|u8|[rRbBuUfFL]{1,2})?(?:(?<tq>"""|''')(?<triple>(?:(?!\\k<tq>)[^\\n])*)\\k<tq>|(?<q>["'\`])(?<quoted>(?:\\\\.|(?!\\k<q>)[^\\\\\\n])*)\\k<q>)`;
/** An unquoted value; "&" ends it only where a query's next parameter starts ("?token=…&page=2"). */
export const BARE_VALUE = `(?<bare>(?:[^\\s"'\`;,&<>(){}\\[\\]]|&(?![\\w.-]*=))+)`;
/** A string inside a string, its quotes escaped: a JSON document held in a JSON or code string (\"password\":\"…\"). */
export const ESCAPED_QUOTED_VALUE = `\\\\(?<eq>["'])(?<escaped>[^\\\\\\n]*)\\\\\\k<eq>`;
/** A call or conversion around a quoted value, named so that lookups (getenv("…"), t("…")) can be told apart. */
export const WRAPPER = `(?:(?:new\\s+)?(?<call>[A-Za-z_$][\\w$.:-]*)(?:\\s*\\(\\s*|\\s+(?:-String\\s+)?(?=["']))|\\(\\s*)?`;
/** Macros that only mark a literal's encoding, as C++ code writes its strings: Unreal's TEXT("…"), Windows' _T("…"), Qt's QStringLiteral("…"). */
const LITERAL_MACROS = "TEXT|_T|_TEXT|__T|UTF8TEXT|TEXTVIEW|QStringLiteral|QLatin1String|QLatin1StringView";
const LITERAL_MACRO = new RegExp(`^(?:${LITERAL_MACROS})$`);
export const INNER_LITERAL_MACRO = `(?:(?:${LITERAL_MACROS})\\s*\\(\\s*)?`;
/** A YAML tag before a value: "!!binary", "!!str". */
export const YAML_TAG = `(?:!!?[\\w-]+\\s+)?`;
/** A quoted argument before the one that matters, or a plain name standing for one. */
export const FIRST_ARGUMENT = `(?:(?<q1>["'\`])(?:\\\\.|(?!\\k<q1>)[^\\\\\\n])*\\k<q1>|[A-Za-z_$][\\w$.]*)`;

export const HINTS = [
  "pass", "pwd", "pw", "secret", "token", "auth", "key", "cred", "private", "signature", "access", "api", "bearer",
  "session", "cookie", "salt", "hmac", "jwt", "otp", "psk", "pat",
];

/** A bound value as the judge reads it: the value, whether it was quoted, whether it stands in a line of data. */
interface Bound {
  value: string;
  quoted: boolean;
  literal: boolean;
  /** The value is the rest of a string the binding begins: what looks like a call in it is part of the value. */
  wholeString?: boolean;
}

/** The match read last and what it binds: a rule's acceptance and its secret read the same match one after the other. */
let lastRead: { parts: RegExpExecArray; bound: Bound | null } | null = null;

/**
 * The value a binding holds. An unquoted value that begins a data line
 * (`key = value`, `KEY=value`, `key: value`) runs to the line's end or its
 * comment, whatever characters it holds; in a list of pairs (a query, a
 * connection string, a DSN) it is a value too; elsewhere it may be code, and
 * code after it (a call, an operator) makes it code. `bareIsData` for the
 * syntaxes whose unquoted value is always data (an XML element's text, netrc).
 */
function boundOf(parts: RegExpExecArray, bareIsData: boolean): Bound | null {
  if (lastRead?.parts === parts) return lastRead.bound;
  const bound = readBound(parts, bareIsData);
  lastRead = { parts, bound };
  return bound;
}

function readBound(parts: RegExpExecArray, bareIsData: boolean): Bound | null {
  const groups = parts.groups ?? {};
  const line = parts.input;
  const start = parts.index;
  const end = start + parts[0].length;
  const quoted = groups.quoted ?? groups.triple ?? groups.quoted2 ?? groups.escaped ?? groups.keyuser;
  const bare = groups.bare;
  const value = quoted ?? bare;
  if (value === undefined) return null;
  // What follows the operator: a tag, a wrapper, a quote, the value.
  const valueStart = groups.op !== undefined ? start + parts[0].indexOf(groups.op, (groups.nq ?? "").length + (groups.name ?? "").length) + groups.op.length : end;
  // A binding that begins a string holds the rest of it, whatever quotes stand inside ("KEY=b'…'", 'Api-Key: U"…').
  const inString = groups.op !== undefined ? stringValue(line, start, valueStart) : null;
  if (inString !== null) return { value: inString, quoted: true, literal: true, wholeString: true };
  const dataLine = groups.op !== undefined ? dataLineValue(line, start, valueStart, !/\s/.test(groups.op)) : null;
  // A shell's "KEY=`command`" holds what the command prints.
  if (groups.q === "`" && groups.op === "=" && (dataLine !== null || /(?:^|\s)$/.test(line.slice(0, start)))) return null;
  if (quoted !== undefined) return { value: quoted, quoted: true, literal: dataLine !== null };
  if (bareIsData) return { value: bare, quoted: false, literal: true };
  if (dataLine !== null) {
    const unquoted = /^(["'`])(.*)\1$/.exec(dataLine);
    return unquoted ? { value: unquoted[2], quoted: true, literal: true } : { value: dataLine, quoted: false, literal: true };
  }
  // Prose states a value: "the password is …", "my token: …"; a plain word there says how the credential is, not what.
  if (groups.op !== undefined && bare !== undefined && (PROSE_IS.test(groups.op) || (/^\s*:\s+$/.test(groups.op) && PROSE_BEFORE.test(line.slice(0, start)))))
    return isCommonWord(bare.replace(/[.,;!?]$/, "")) ? null : { value: bare, quoted: false, literal: true };
  // "pass:…" joins a value to a name only where the name is one word (openssl's "pass:…"), not a package's "group:artifact".
  const joinedByColon = groups.op?.trim() === ":";
  if (groups.op !== undefined && (!joinedByColon || nameWords(groups.name ?? "").length === 1) && isListPair(line, start, groups.op, end))
    return { value: bare, quoted: false, literal: true };
  if (CODE_AFTER.test(line.slice(end))) return null;
  return { value: bare, quoted: false, literal: false };
}

/** A name as prose writes it, its words apart: "the api key is …" names an API key, not a lookup's key. */
function proseName(parts: RegExpExecArray): string {
  const name = parts.groups?.name ?? "";
  const op = parts.groups?.op ?? "";
  if (!PROSE_IS.test(op) && !/^\s*:\s+$/.test(op)) return name;
  const word = /([A-Za-z]+)\s+$/.exec(parts.input.slice(0, parts.index))?.[1];
  return word !== undefined && KEY_QUALIFIERS.has(word.toLowerCase()) ? `${word}_${name}` : name;
}

/** Prose's binding: "is", "was". */
const PROSE_IS = /^\s+(?:is|was)\s+$/;
/** Words of prose before a credential's name: "my token: …", "the new password: …". */
const PROSE_BEFORE = /(?:^|\s)(?:my|our|your|the|this|that|his|her|their|new|old|its)\s+$/i;

/** Lower-case words joined by "-", "_", "/" or ".". */
const LOWER_CASE_WORDS = /^[a-z]{2,}(?:[-_/.][a-z]{2,})+$/;

const UUID_VALUE = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** Calls whose result stands for a value held elsewhere: a lookup, a prompt, a translation. */
const LOOKUP_CALL = /get|env|lookup|read|load|fetch|prompt|input|param|arg|option|flag|config|setting|secret|vault|resolve|translat|i18n|l10n|gettext|label|message|text|format|path|file|^_$|^t$|^tr$|^i$/i;

/**
 * Calls whose result is the literal they are given: a conversion, a
 * constructor of a credential's type ("SecretStr", "new NetworkCredential",
 * "ConvertTo-SecureString"). Any other call (from_pretrained, hash) makes
 * of the literal something else.
 */
const HOLDS_ITS_ARGUMENT =
  /(?:pass|pwd|secret|token|key|cred|auth|cipher|crypt)|(?:^|[.:])(?:str|String|bytes|bytearray|from|of|Some|Ok|Text|FString|QString|NSString|CString|strdup|to_string|SecureString|Sensitive|Masked|Hidden|Protected|Opaque)$/i;

/** A user at a host, as a URL's authority writes them: "pass@example.com", "user@192.168.1.1". */
const USER_AT_HOST = /[^@\s]@(?:[\w-]+\.)+[\w-]+$/;

/**
 * A value that spells the last words of its own name: a constant naming its
 * text ("SSH_AUTH_PUBLICKEY" "publickey", "AUTH_KEYBOARD_INTERACTIVE"
 * "keyboard-interactive"), not a credential.
 */
function spellsItsName(name: string, value: string): boolean {
  const spelt = value.toLowerCase().replace(/[^a-z0-9]+/g, "");
  if (spelt.length < 4) return false;
  const words = nameWords(name);
  for (let k = 1; k <= words.length; k += 1) if (words.slice(-k).join("") === spelt) return true;
  return false;
}

function acceptBinding(bareIsData: boolean) {
  return (_match: string, parts: RegExpExecArray): boolean => {
    const name = proseName(parts);
    const strength = nameStrength(name);
    // "user:pass@example.com:9191/x": a URL's user and host before its port, not a name bound to a value.
    if (strength === null || USER_AT_HOST.test(name)) return false;
    const bound = boundOf(parts, bareIsData);
    if (bound === null) return false;
    const call = parts.groups?.call;
    const wrapped = call !== undefined && !bound.wholeString && !LITERAL_MACRO.test(call);
    if (wrapped && (LOOKUP_CALL.test(call) || !HOLDS_ITS_ARGUMENT.test(call.split(/\.|::/).pop() ?? ""))) return false;
    // A name that only may hold a credential ("session", "data-api", "storageKey") holds one when its value reads as generated.
    const lookup = strength === "weak" || isBareKeyName(name);
    // "#define A_AUTH other_name" makes one name stand for another.
    if (!bound.quoted && /^\s*#\s*define\b/.test(parts.input) && /^[A-Za-z_]\w*$/.test(bound.value)) return false;
    if (lookup && UUID_VALUE.test(bound.value)) return false;
    if (spellsItsName(name, bound.value)) return false;
    // A lookup's key names a thing by words ("key: my-secrets-manager-secret", "key: secret/db").
    if (lookup && LOWER_CASE_WORDS.test(bound.value)) return false;
    // A lookup's key is judged strictly only where its value is a data line's; a weak name's value always.
    return judgeValue(bound.value, bound.quoted, bound.literal, strength === "weak" || (lookup && (bound.quoted || !bound.literal)), strength === "weak");
  };
}

/** A binding whose form says it holds a password, whatever words its name is made of: the value is no code. */
export function acceptPassword(_match: string, parts: RegExpExecArray): boolean {
  const bound = boundOf(parts, true);
  // A user with an empty password is a key only where it reads as one: "deploy:" is a name.
  if (bound !== null && parts.groups?.keyuser !== undefined) return looksRandom(bound.value, 12);
  return bound !== null && judgeValue(bound.value, bound.quoted, true);
}

const secretOfBinding = (bareIsData: boolean) => (parts: RegExpExecArray) => boundOf(parts, bareIsData)?.value;

export function binding(id: string, name: string, source: string, description: string, hints: readonly string[] = HINTS, bareIsData = true): SecretRule {
  return {
    id,
    name,
    regex: new RegExp(source, "gi"),
    description,
    hints,
    caseInsensitive: true,
    broad: true,
    secretOf: secretOfBinding(bareIsData),
    accept: acceptBinding(bareIsData),
  };
}

/** "Basic" credentials are base64 of "user:password". */
export function decodesToUserPassword(value: string): boolean {
  if (!/^[A-Za-z0-9+/]+={0,2}$/.test(value) || value.length % 4 !== 0) return false;
  try {
    return /^[\x21-\x7e]{1,128}:[\x20-\x7e]{3,}$/.test(atob(value));
  } catch {
    return false;
  }
}

/** "user:password", quoted whole, in parts or not at all; a placeholder ("<user:password>") is no credential. */
export const USER_PASSWORD_VALUE =
  `(?:"[^\\s:"'<]*:(?<quoted>[^"\\n]+)"|'[^\\s:"'<]*:(?<quoted2>[^'\\n]+)'|(?:(?<uq>["'])[^\\s:"'<]*\\k<uq>|[^\\s:"'<][^\\s:"']*):(?:(?<vq>["'])(?<escaped>[^"'\\n]+)\\k<vq>|(?<bare>[^\\s"']+))` +
  // An API key given as the user, with an empty password: curl -u "KEY:".
  `|(?<kq>["']?)(?<keyuser>[^\\s:"'<]{8,}):\\k<kq>(?=\\s|$))`;

/** A password a command takes on its command line. */
export function commandPassword(id: string, source: string, hints: readonly string[], caseSensitive = false): SecretRule {
  const rule = { ...binding(id, "Password on a Command Line", source, "A password given to a command", hints), accept: acceptPassword };
  return caseSensitive ? { ...rule, regex: new RegExp(source, "g"), caseInsensitive: false } : rule;
}

/** How a command's password follows its flag: joined as mysql's -pVALUE, after a blank or "=", or either. */
type FlagValue = "joined" | "blank" | "either";

/** A command that takes a password after a flag: [id, the commands, the flag, how the value follows, hints]. Flags keep their letter case: zip's -P is not its -p. */
export type CommandPasswordFlag = readonly [id: string, commands: string, flag: string, follows: FlagValue, hints: readonly string[]];

export function commandFlag([id, commands, flag, follows, hints]: CommandPasswordFlag): SecretRule {
  const gap = follows === "joined" ? "(?!\\s)" : follows === "blank" ? "(?:\\s+|=)" : "\\s*";
  return commandPassword(id, `\\b(?:${commands})\\b[^|;&]*?\\s(?:${flag})${gap}(?:${QUOTED_VALUE}|${BARE_VALUE})`, hints, true);
}
