// How a value bound to a credential's name is judged, in every syntax alike:
// its name already says it is a credential, so any value of eight or more
// characters is one unless the whole value stands for a value held elsewhere
// (a reference, a placeholder), is a text shown to someone (a label in a
// language table), or is code (a variable, a member chain, a call). Its look,
// random or not, plays no part: "correcthorsebattery" is a password.
import { isCommonWord, madeOfWords } from "./commonWords";
import { isPlaceholder, looksRandom, readsAsHashedName, readsAsWords } from "./valueShape";

/** The shortest value a credential's name makes a credential. */
export const MIN_NAMED_VALUE_LENGTH = 8;

/** The authorization schemes whose word stands before the credential. */
const AUTH_SCHEME = /^(?:basic|bearer|token|digest|apikey|api-key|sso-key|ssws|oauth|negotiate|ntlm)\s+(\S.*)$/i;

const YAML_REFERENCE = /^[!*&][\w.-]*$/;
/** Letters, blanks and punctuation, in any script. */
const LETTERS_ONLY = /^[\p{L}\p{M}\s&'’,.!?:;()_\u2026\u060c\u061b\u061f\u3000-\u303f\uff00-\uff65-]+$/u;
/** A passphrase: words in lower-case ASCII ("correct horse battery"), where a label is capitalised or translated. */
const PASSPHRASE = /^[a-z]+(?: [a-z]+)+$/;
const NON_ASCII_LETTER = /[^\x00-\x7f]/;
/** A field a message template fills in: "{{count}}", "{0}", "{name}", "%s", "%(name)s". */
const TEMPLATE_FIELD = /\{\{\s*[\w.]+\s*\}\}|\{\d+\}|\{[A-Za-z_]\w*\}|%[sd]\b|%\([A-Za-z_]\w*\)[sd]/;
/** The fewest letters a text's known words hold: two short words random letters may spell, a label's do not. */
const MIN_KNOWN_LETTERS = 8;

/**
 * Whether a text with blanks is written in words a label or a message is
 * written in ("Enter your password", "Show Value 2", "Mot de passe"): all of
 * them known but one in three at most, with letters enough that random
 * letters cannot spell them by chance.
 */
function writtenInWords(value: string): boolean {
  const words = value.split(/[^\p{L}]+/u).filter(Boolean);
  if (words.length < 2) return false;
  const known = words.filter(isCommonWord);
  return (words.length - known.length) * 3 <= words.length && known.reduce((sum, w) => sum + w.length, 0) >= MIN_KNOWN_LETTERS;
}

/**
 * A text shown to someone, not a credential: a label in a script of its own
 * ("API-Schlüssel"), or a label, a sentence or a template written in words
 * ("Redact & Review", "{0} is required"). Lower-case ASCII words are a passphrase.
 */
function readsAsText(value: string): boolean {
  if (PASSPHRASE.test(value)) return false;
  if (LETTERS_ONLY.test(value) && NON_ASCII_LETTER.test(value)) return true;
  if (!/\s/.test(value)) return false;
  return NON_ASCII_LETTER.test(value) || TEMPLATE_FIELD.test(value) || writtenInWords(value);
}

/** A word as code names things: letters with a vowel, capitalised or not ("hashed", "Password"), or a short one ("db", "id"). */
const CODE_WORD = /^(?:[A-Z]?[a-z]*[aeiouy][a-z]*|[A-Z]*[AEIOUY][A-Z]*|[a-z]{2,3}|[A-Z]{2,3}|\d{1,2}|[A-Z][a-z]?\d{3,5})$/;
const isLongWord = (part: string) => part.length >= 3 && /[aeiouyAEIOUY]/.test(part);

/**
 * A name made of words: snake case, constants, camel case ("user_password",
 * "DEFAULT_SECRET", "hashedPassword"). Each word reads as one, and most are
 * long enough to: random letters seldom do.
 */
function readsAsName(value: string): boolean {
  if (!/^[A-Za-z_$][\w$]*$/.test(value)) return false;
  const parts = value
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .split(/[_\s$]+/)
    .filter(Boolean);
  if (parts.length < 2 || !parts.every((p) => CODE_WORD.test(p))) return false;
  if (parts.filter(isLongWord).length * 2 < parts.length + 1) return false;
  return value.includes("_") || readsAsWords(value);
}

/**
 * Words that name a credential, as a variable holding one is named
 * ("hashedPassword", "DB_PASS", "access_token"); not "pw", which random
 * letters open too often ("pwAveCyeiGta").
 */
const CREDENTIAL_PART = /^(?:pass(?:word|wd|phrase)?s?|pwd|secrets?|tokens?|keys?|auth|credentials?|creds?|hash(?:ed)?|api)$/i;

/** Whether one of a name's words names a credential. */
const namesCredential = (value: string) =>
  value
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .split(/[_\s$.:>-]+/)
    .some((p) => CREDENTIAL_PART.test(p));

/** The objects a member chain in a data line starts at: "settings.db.password", "os.environ", "self.token". */
const KNOWN_OBJECT = /^(?:self|this|settings|config|cfg|conf|env|os|process|secrets|params|options|opts|args|app|request|req|ctx|context|credentials|creds|vault)\./;

/** In a data line, only a name written in known words, one of them a credential's, is a variable ("DB_PASSWORD", "hashedPassword"). */
const readsAsCredentialVariable = (value: string) => /^[A-Za-z_$][\w$]*$/.test(value) && /[_a-z][A-Z_]|[a-z][A-Z]/.test(value) && madeOfWords(value) && namesCredential(value);

/** A member chain of names: "self.password", "config.db.password", "Settings::SECRET", "req->token". */
function readsAsMemberChain(value: string): boolean {
  const parts = value.split(/\.|::|->/);
  return parts.length >= 2 && parts.every((p) => /^[A-Za-z_$][\w$]*$/.test(p) && (CODE_WORD.test(p) || readsAsName(p)));
}

/** An unquoted value that is code: in code any name is a variable, in a data line only a name made of words is. */
function readsAsCode(value: string, literal: boolean): boolean {
  if (REGEX_LITERAL.test(value)) return true;
  // In a data line a member chain is code where it starts at an object a program names, or names a credential, in known words.
  if (literal)
    return readsAsCredentialVariable(value) || (readsAsMemberChain(value) && (KNOWN_OBJECT.test(value) || namesCredential(value)) && value.split(/\.|::|->/).every(madeOfWords));
  if (readsAsMemberChain(value)) return true;
  // In code an unquoted value is an expression unless it holds what none holds.
  return /^[!~]*[\w$.:>-]+$/.test(value);
}

/** A regular expression's literal: "/\s?auto?\s?/i". */
const REGEX_LITERAL = /^\/.+\/[dgimsuy]*$/;

/** The schemes of the URLs services are reached at and secrets are kept at. */
const KNOWN_SCHEME =
  /^(?:https?|wss?|ftps?|sftp|ssh|git|svn|file|s3|s3a|gs|az|abfss?|wasbs?|hdfs|redis|rediss|postgres(?:ql)?|mysql|mariadb|sqlserver|oracle|mongodb(?:\+srv)?|amqps?|mqtts?|ldaps?|smtps?|imaps?|pop3s?|jdbc:[a-z]+|vault|consul|etcd|kafka|nats|grpcs?|tcp|udp|unix|http\+unix|docker|oci|ssm|secretsmanager|gopass|op|keyring|azure-key-vault|cassandra|couchbase|neo4j|bolt|nfs|smb)$/;
/**
 * A URL as services write one: a known scheme, a host named as hosts are (a
 * dotted name, a service's name in lower case, an address), then a port, a
 * path or a query. A URL with a password has a rule of its own.
 */
const URL =
  /^([a-z][a-z0-9+.:-]*?):\/\/(?:[\w.%-]+@)?(?:[A-Za-z0-9-]*[A-Za-z][A-Za-z0-9-]*(?:\.[A-Za-z0-9-]+)+|[a-z][a-z0-9-]*|\d{1,3}(?:\.\d{1,3}){3}|\[[0-9a-f:]+\])?(?::\d{1,5})?(?:[/?#][^\s]*)?$/;
/** A path from an anchor: the root, the home folder, the current folder, a variable's, a drive. */
const ANCHORED_PATH = /^(?:\.{1,2}|~|\$\{?[A-Za-z_]\w*\}?)?\/(?:[\w.-]+\/)*[\w.-]*$/;
/** A path on a drive: "C:\\secrets\\db.txt". A drive's letter is a letter like any, so its folders must read as words. */
const DRIVE_PATH = /^[A-Za-z]:\\([\w .\\-]*)$/;
/** A path with no anchor, or a file's name: folders and a name of path characters. */
const RELATIVE_PATH = /^[\w.-]+(?:\/[\w.-]+)*\/?$/;
/** The kinds of files secrets are kept in, and of files that configure. */
const FILE_KIND = /\.(?:pem|key|crt|cer|der|p12|pfx|jks|keystore|json|ya?ml|txt|env|pub|asc|gpg|conf|cfg|ini|toml|xml|properties)$/;
/** The domains set aside for documentation and tests: an address there is a placeholder. */
const RESERVED_EMAIL = /^[\w.+-]+@(?:[\w-]+\.)*(?:example\.(?:com|org|net)|example|test|invalid|localhost)$/i;

/** A file's name: a known kind, its stem written in known words ("server.key", "db_password.txt"). */
const readsAsFileName = (name: string) => FILE_KIND.test(name) && madeOfWords(name.replace(FILE_KIND, ""));
/** A path's folder: known words, a short number, or ".." and ".". */
const readsAsFolder = (segment: string) => /^\.{1,2}$|^\d{1,4}$/.test(segment) || madeOfWords(segment);

/**
 * A place, not a credential: a URL at a known scheme, a path from an anchor
 * ("/run/secrets/db", "~/.ssh/id_rsa", "${HOME}/x"), a path or a file's name
 * written in known words ("secret/data/prod/db", "config/master.key"), an
 * address at a domain for documentation. Random characters meet none of
 * these: "fpba/beef/3" is a password.
 */
function readsAsAddress(value: string): boolean {
  if (RESERVED_EMAIL.test(value)) return true;
  const url = URL.exec(value);
  if (url) return KNOWN_SCHEME.test(url[1]);
  // "host:/path" and "vault:/secret/db": a known scheme or a word before the path.
  const prefixed = /^([\w.-]+):(\/.*)$/.exec(value);
  // After a word, the path's first folder is a word too: "db-password:/etc/acme/db-password"; "Ci3:/che" is a password.
  if (prefixed)
    return (KNOWN_SCHEME.test(prefixed[1]) || (madeOfWords(prefixed[1]) && readsAsFolder(prefixed[2].split("/")[1] ?? ""))) && readsAsAddress(prefixed[2]);
  if (ANCHORED_PATH.test(value)) return true;
  const drive = DRIVE_PATH.exec(value);
  if (drive) return readsAsAddress(drive[1].replace(/\\/g, "/"));
  if (!RELATIVE_PATH.test(value)) return false;
  const segments = value.split("/").filter(Boolean);
  const last = segments[segments.length - 1];
  if (segments.length === 1) return readsAsFileName(last);
  const folders = segments.slice(0, -1);
  return folders.every(readsAsFolder) && (readsAsFolder(last) || readsAsFileName(last)) && segments.filter((s) => /[A-Za-z]{3}/.test(s)).length >= 2;
}

const VERSION_OR_DOTTED = /\d+\.\d+(?:\.\d+)|^[a-z][\w-]*(?:\.[a-z][\w-]*)+$/;

/** YAML's tags that stand for a value held elsewhere: CloudFormation's "!Ref", "!Sub", Ansible's "!vault". */
const YAML_REFERENCE_TAG = /^!(?:Ref|Sub|GetAtt|ImportValue|FindInMap|Join|Select|Split|If|Base64|vault|env|secret|include)\b/;

/** A value that stands for one held elsewhere, as a whole. */
const standsForValue = (value: string) => {
  // A reference in escaped quotes ("\"$last_update_token\"") stands for its value as much.
  const unquoted = value.replace(/^\\?["']|\\?["']$/g, "");
  return isPlaceholder(value) || isPlaceholder(unquoted) || YAML_REFERENCE.test(value) || YAML_REFERENCE_TAG.test(value);
};

/**
 * The word "password" as languages without letters of their own write it: a
 * label in a language table ("password": "Kennwort"), not a password.
 */
const PASSWORD_IN_LANGUAGES = new Set([
  "kennwort", "passwort", "wachtwoord", "salasana", "passord", "adgangskode", "contrasenya", "senha", "parola",
  "parool", "heslo", "haslo", "jelszo", "lozinka", "geslo", "sifre", "wagwoord", "losenord", "geheimnis",
  "schluessel", "zugangsdaten", "anmeldedaten",
]);

/**
 * Whether a value bound to a credential's name is a credential. `literal`
 * when the binding is a data line (`.env`, ini, properties, YAML, a
 * connection string's pair), where an unquoted word is the value itself.
 * `lookup` for a name that is as often a lookup's key as a secret (`key`
 * alone): its value must read as generated. `strict` for a name that only
 * may hold a credential ("api", "session"): its value must read as
 * generated in every syntax.
 */
export function judgeValue(raw: string, quoted: boolean, literal = false, lookup = false, strict = false): boolean {
  let value = raw.trim();
  const scheme = AUTH_SCHEME.exec(value);
  if (scheme) value = scheme[1];
  if (value.length < MIN_NAMED_VALUE_LENGTH || standsForValue(value) || readsAsText(value) || readsAsAddress(value)) return false;
  if (PASSWORD_IN_LANGUAGES.has(value.toLowerCase()) || readsAsHashedName(value)) return false;
  if (!quoted && readsAsCode(value, literal)) return false;
  // A version ("rc0.15.0_2023…") or a dotted name ("jetbrains.mps.v8_elimination") is no generated value.
  if ((lookup && !literal) || strict) return !/\s/.test(value) && !readsAsHashedName(value) && !VERSION_OR_DOTTED.test(value) && looksRandom(value, 12);
  return true;
}

/** What may stand before a data line's name: "export", Dockerfile's ENV or ARG, csh's setenv, systemd's Environment=, a YAML list's "-". */
const DATA_LINE_LEAD = /^\s*(?:(?:export|env|arg|set|setenv)\s+|environment=["']?|-\s+)?["']?[\w.$@-]*$/i;
/**
 * A data line's binding: "=", make's "?=" or ":", with blanks or none around
 * it, never "==", "=>", "=~", "::" or a ":=" of code; make's ":=" and "::="
 * after a name in capitals.
 */
const DATA_OPERATOR = /^\\?["'`]?[\w.$@-]*\\?["'`]?\]?\s*(?:\?=|=(?![=~>])|:(?![:=/]))|^[A-Z][A-Z0-9_]*\s*::?=/;
/** An object's member as the target: "this.token = …", "self.password = …", Ruby's "@secret = …". */
const MEMBER_TARGET = /^(?:this|self|that|me|cls)\.|^@[A-Za-z_]/;
/** A member through a pointer: "key_defs->keys_next". */
const POINTER_MEMBER = /[A-Za-z_]\w*->[A-Za-z_]/;
/** A call with its arguments: "$.inArray(e.keyCode, [40])", "getpass()". */
const CALL = /(?:^|[^\w$])[A-Za-z_$][\w$.]*\([^()]*\)/;
/** A comment after a blank ends a data line's value: ini's "#" and ";", and "//". */
const LINE_COMMENT = /\s+(?:#|;|\/\/).*$/;

/**
 * The value of a data line (`KEY=value`, `key = value`, `key: value`): the
 * rest of the line after its binding, without a comment, or null when the
 * binding from `start` to `operatorEnd` does not begin a data line.
 */
export function dataLineValue(line: string, start: number, operatorEnd: number, joined = false): string | null {
  const lead = line.slice(0, start);
  // C's designated initializer (".credentials = GIT_STR_INIT,") is code.
  if (!DATA_LINE_LEAD.test(lead) || /\.\s*$/.test(lead) || !DATA_OPERATOR.test(line.slice(start, operatorEnd)) || MEMBER_TARGET.test(line.slice(start)))
    return null;
  // A member of an object written one to a line ends with ",".
  // YAML's "!!str" says the value is a string.
  let rest = line.slice(operatorEnd).replace(LINE_COMMENT, "").trim().replace(/,$/, "").replace(/^!!\w+\s+/, "");
  // A line quoted whole (systemd's Environment="KEY=value") ends with its quote.
  const opening = /["']$/.exec(lead)?.[0];
  if (opening !== undefined && rest.endsWith(opening)) rest = rest.slice(0, -1);
  // A statement of code: it ends with ";", opens a block, or calls or indexes something.
  // An expression going on to the next line ends with its operator ("FLAG_A |").
  if ((/;$|^\{|\{$|\s[|&+\\]$|^[A-Za-z_$][\w$.]*\s*[([]/.test(rest) || CALL.test(rest) || POINTER_MEMBER.test(rest)) && !/^["']/.test(rest)) return null;
  // "KEY=value command …": the shell's environment for one command ends at the first blank.
  const first = /^(\S+)\s/.exec(rest);
  if (joined && first && first[1].length >= MIN_NAMED_VALUE_LENGTH && !/^["']/.test(rest)) return first[1];
  return rest;
}

/**
 * The value of a binding that begins a string (`-H 'Api-Token: value'`,
 * `-e "TOKEN=value"`, `["GH_TOKEN=value"]`): the rest of the string, or null
 * when the binding does not begin one.
 */
export function stringValue(line: string, start: number, valueStart: number): string | null {
  const quote = line[start - 1];
  if (quote !== '"' && quote !== "'" && quote !== "`") return null;
  const close = line.indexOf(quote, valueStart);
  return close < 0 ? null : line.slice(valueStart, close).trim();
}

/**
 * A pair in a list of pairs: "?a=b&token=…&c=d", ";Password=…;", libpq's
 * "host=db password=… sslmode=require", a command's environment
 * ("PGPASSWORD=… psql", "-e TOKEN=…"), kubectl's "--from-literal=password=…".
 */
const PAIR_BEFORE = /(?:^|[?&;=:]|\s)$/;
const PAIR_AFTER = /^(?:$|[&;\s"'])/;
/** A command's flag: "--password=…", "-token=…", followed by a blank or the line's end. */
const FLAG_BEFORE = /(?:^|\s)--?$/;

/** Whether the unquoted value ending at `valueEnd`, bound with "=" as `operator`, is a pair in a list of pairs or a command's flag. */
export function isListPair(line: string, start: number, operator: string, valueEnd: number): boolean {
  if (!/^[=:]$/.test(operator.trim()) || /\s/.test(operator)) return false;
  const after = line.slice(valueEnd);
  // A statement of code ends with ";" at the end of its line, after a name at its start.
  if (/^;\s*$/.test(after) && !/[;?&]/.test(line.slice(0, start))) return false;
  if (FLAG_BEFORE.test(line.slice(0, start))) return /^(?:$|\s)/.test(after);
  return PAIR_BEFORE.test(line.slice(0, start)) && PAIR_AFTER.test(after);
}

/** Code after an unquoted value: a call, an index, a member, an operator. */
export const CODE_AFTER = /^\s*(?:[([.]|->|::|\?|\+|-(?!-)|\*|\/|\|\||&&|\b(?:or|and|if|else|unless)\b)/;
