// The credential patterns the scanner applies to every line it reads, in
// report order: the kinds named first, then every kind public secret scanners
// know by its shape, then credentials known by the name they are bound to,
// then secrets known by their shape alone. Vendor prefixes and key markers
// are the ones each vendor documents publicly.
import { CREDENTIAL_ASSIGNMENT_RULES } from "./credentialAssignments";
import { KNOWN_SHAPE_RULES } from "./knownSecretShapes";
import type { SecretRule } from "./secretRule";
import { opensCertificate, SHAPE_RULES } from "./secretShapes";
import { dataLineValue, judgeValue } from "./namedValue";
import { readsAsPath } from "./valueShape";

export type { SecretRule };

/** A key block's BEGIN line, matched whatever its letter case. */
const KEY_BLOCK = { multiLine: true, caseInsensitive: true } as const;

const BASE64_CLASS = "A-Za-z0-9/+=";

/** At least one digit, one upper-case and one lower-case letter before any "=". */
function mixedBeforePadding(value: string): boolean {
  const head = value.split("=")[0];
  return /[0-9]/.test(head) && /[A-Z]/.test(head) && /[a-z]/.test(head);
}

/** A key name's closing quote and the blanks before the assignment. */
const KEY_CLOSE = `["'\`]?\\s*`;
/** "=", ":", Go's ":=" and PHP's "=>", with blanks after. */
const OPERATOR = `(?::=|=>|[=:])\\s*`;
/** The end of an unquoted value: the line's end, or a comment after a blank. */
const LINE_END = `(?=\\s*$|\\s+(?:#|//))`;

/** Base64 text whose decoded head is the BEGIN line of a private key (a Kubernetes secret's data). */
function decodesToPrivateKey(match: string): boolean {
  const usable = match.length - (match.length % 4);
  try {
    return /-----BEGIN [A-Z0-9 ]*PRIVATE KEY/i.test(atob(match.slice(0, Math.min(usable, 96))));
  } catch {
    return false;
  }
}

/** Key material mixes upper- and lower-case letters and digits; a certificate's first line is no key. */
function mixedKeyMaterial(match: string, parts: RegExpExecArray): boolean {
  return /[0-9]/.test(match) && /[A-Z]/.test(match) && /[a-z]/.test(match) && !opensCertificate(parts[1]);
}

/**
 * A value bound to a password's or a key's name, judged as every binding is:
 * any value but a placeholder, a reference, a label or code is a credential.
 */
function boundValueJudged(match: string, parts: RegExpExecArray): boolean {
  const quoted = quotedSecret(parts);
  const value = quoted ?? parts.groups?.pb;
  if (value === undefined) return true;
  if (quoted !== undefined) return judgeValue(value, true, true);
  return judgeValue(value, false, dataLineValue(parts.input, parts.index, parts.index + match.length - value.length) !== null);
}

/** The value a rule read between quotes: each kind of quote has its own group. */
const quotedSecret = (parts: RegExpExecArray) => parts.groups?.pq ?? parts.groups?.pq2 ?? parts.groups?.pq3;
const boundSecret = (parts: RegExpExecArray) => quotedSecret(parts) ?? parts.groups?.pb;

function rule(
  id: string,
  name: string,
  regex: RegExp,
  description: string,
  hints: readonly string[],
  extra: Partial<Pick<SecretRule, "caseInsensitive" | "multiLine" | "accept" | "broad" | "secretOf">> = {},
): SecretRule {
  return { id, name, regex, description, hints, ...extra };
}

function connectionString(schemes: string): RegExp {
  return new RegExp(`(?:${schemes}):\\/\\/[^\\s'"/:@]+:[^\\s'"@]+@[^\\s'"/@]+`, "g");
}

/** The rules for the kinds this scanner has always named, in their order. */
const NAMED_RULES: readonly SecretRule[] = [
  rule(
    "aws-access-key",
    "AWS Access Key ID",
    /(?<![A-Za-z0-9])(?:A3T[A-Z0-9]|AKIA|ASIA|ABIA|ACCA)[0-9A-Z]{16}(?![A-Za-z0-9])/g,
    "AWS Access Key ID",
    ["AKIA", "ASIA", "ABIA", "ACCA", "A3T"],
    // AWS's documentation writes its sample key ids ending in "EXAMPLE".
    { accept: (match) => !match.endsWith("EXAMPLE") },
  ),
  rule(
    "aws-secret-key",
    "AWS Secret Access Key",
    // An "=" directly before the value is the assignment (.env, shell), never its first character.
    new RegExp(`(?<![A-Za-z0-9/+])(?!=)[${BASE64_CLASS}]{40}(?![${BASE64_CLASS}])`, "g"),
    "Potential AWS Secret Key (40-char base64)",
    [],
    // AWS's secrets are base64: a run of hex digits alone is a digest written in mixed case.
    { accept: (match) => mixedBeforePadding(match) && !readsAsPath(match) && !/^[0-9a-fA-F]+$/.test(match), broad: true },
  ),
  rule("anthropic-api-key", "Anthropic API Key", /(?<![A-Za-z0-9])sk-ant-[A-Za-z0-9_-]{20,}/g, "Anthropic (Claude) API Key", ["sk-ant-"]),
  rule("openai-api-key", "OpenAI API Key", /(?<![A-Za-z0-9])sk-(?!ant-)[A-Za-z0-9_-]{20,}/g, "OpenAI API Key", ["sk-"]),
  rule("github-pat", "GitHub Personal Access Token", /ghp_[A-Za-z0-9]{36}/g, "GitHub Personal Access Token", ["ghp_"]),
  rule("github-oauth", "GitHub OAuth Token", /gho_[A-Za-z0-9]{36}/g, "GitHub OAuth Access Token", ["gho_"]),
  rule("github-app", "GitHub App Token", /(?:ghu|ghs)_[A-Za-z0-9]{36}/g, "GitHub App Token", ["ghu_", "ghs_"]),
  rule("github-refresh", "GitHub Refresh Token", /ghr_[A-Za-z0-9]{36}/g, "GitHub Refresh Token", ["ghr_"]),
  rule(
    "github-fine-grained-pat",
    "GitHub Fine-Grained Token",
    /\bgithub_pat_[A-Za-z0-9_]{22,}/g,
    "GitHub Fine-Grained Personal Access Token",
    ["github_pat_"],
  ),
  rule("private-key-rsa", "RSA Private Key", /-----BEGIN RSA PRIVATE KEY-----/gi, "RSA Private Key header detected", ["-----begin rsa"], KEY_BLOCK),
  rule(
    "private-key-openssh",
    "OpenSSH Private Key",
    /-----BEGIN OPENSSH PRIVATE KEY-----/gi,
    "OpenSSH Private Key header detected",
    ["-----begin openssh"],
    KEY_BLOCK,
  ),
  rule("private-key-ec", "EC Private Key", /-----BEGIN EC PRIVATE KEY-----/gi, "EC Private Key header detected", ["-----begin ec"], KEY_BLOCK),
  rule(
    "private-key-pgp",
    "PGP Private Key",
    /-----BEGIN PGP PRIVATE KEY BLOCK-----/gi,
    "PGP Private Key header detected",
    ["-----begin pgp"],
    KEY_BLOCK,
  ),
  rule(
    "private-key-generic",
    "Private Key",
    /-----BEGIN (?:ENCRYPTED |DSA )?PRIVATE KEY-----/gi,
    "Private Key header detected",
    ["-----begin private", "-----begin encrypted", "-----begin dsa"],
    KEY_BLOCK,
  ),
  rule("google-api-key", "Google API Key", /AIza[0-9A-Za-z_-]{35}/g, "Google API Key", ["AIza"]),
  rule(
    "google-oauth",
    "Google OAuth Client",
    /[0-9]+-[0-9A-Za-z_]{32}\.apps\.googleusercontent\.com/g,
    "Google OAuth Client ID",
    [".apps.googleusercontent.com"],
  ),
  rule("slack-token", "Slack Token", /xox[baprs]-[0-9]{10,13}-[0-9]{10,13}[A-Za-z0-9-]*/g, "Slack API Token", ["xox"]),
  rule(
    "slack-webhook",
    "Slack Webhook URL",
    /https?:\/\/hooks\.slack\.com\/services\/T[A-Z0-9]+\/B[A-Z0-9]+\/[A-Za-z0-9]+/g,
    "Slack Webhook URL",
    ["hooks.slack.com/services/"],
  ),
  rule("stripe-secret", "Stripe Secret Key", /sk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Secret Key", ["sk_live_"]),
  rule("stripe-publishable", "Stripe Publishable Key", /pk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Publishable Key", ["pk_live_"]),
  rule("twilio-api", "Twilio API Key", /SK[0-9a-fA-F]{32}/g, "Twilio API Key", ["SK"]),
  rule(
    "postgres-uri",
    "PostgreSQL Connection String",
    connectionString("postgres|postgresql"),
    "PostgreSQL connection string with credentials",
    ["postgres://", "postgresql://"],
  ),
  rule("mysql-uri", "MySQL Connection String", connectionString("mysql"), "MySQL connection string with credentials", ["mysql://"]),
  rule(
    "mongodb-uri",
    "MongoDB Connection String",
    connectionString("mongodb|mongodb\\+srv"),
    "MongoDB connection string with credentials",
    ["mongodb://", "mongodb+srv://"],
  ),
  rule(
    "generic-api-key",
    "Generic API Key",
    new RegExp(
      `(?:api[_-]?key|api[_-]?secret)${KEY_CLOSE}${OPERATOR}(?:(?<q>["'\`])(?<pq>[A-Za-z0-9_-]{20,})\\k<q>|(?<pb>[A-Za-z0-9_-]{20,})${LINE_END})`,
      "gi",
    ),
    "Generic API Key assignment",
    ["apikey", "api_key", "api-key", "apisecret", "api_secret", "api-secret"],
    { caseInsensitive: true, broad: true, accept: boundValueJudged, secretOf: boundSecret },
  ),
  rule(
    "password-assignment",
    "Hardcoded Password",
    new RegExp(
      `(?:password|passwd|pwd|secret)(?:[_.-]?key)?${KEY_CLOSE}${OPERATOR}` +
        `(?:"(?<pq>[^"\\n]{8,})"|'(?<pq2>[^'\\n]{8,})'|\`(?<pq3>[^\`\\n]{8,})\`|(?![<{$]|process\\.|os\\.environ)(?<pb>[^\\s"'\`();,]{8,})${LINE_END})`,
      "gi",
    ),
    "Hardcoded password assignment",
    ["passw", "pwd", "secret"],
    { caseInsensitive: true, broad: true, accept: boundValueJudged, secretOf: boundSecret },
  ),
  rule("jwt-token", "JSON Web Token", /eyJ[A-Za-z0-9_-]+\.eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+/g, "JSON Web Token", ["eyJ"]),
  rule("sendgrid-api", "SendGrid API Key", /SG\.[A-Za-z0-9_-]{22}\.[A-Za-z0-9_-]{43}/g, "SendGrid API Key", ["SG."]),
  rule("npm-token", "NPM Access Token", /npm_[A-Za-z0-9]{36}/g, "NPM Access Token", ["npm_"]),
  rule("gitlab-pat", "GitLab Personal Access Token", /\bglpat-[A-Za-z0-9_-]{20,}/g, "GitLab Personal Access Token", ["glpat-"]),
  rule(
    "slack-app-token",
    "Slack App Token",
    /\bxapp-[0-9]+-[A-Za-z0-9]+-[0-9]+-[A-Za-z0-9]+/g,
    "Slack App-Level Token",
    ["xapp-"],
  ),
  rule(
    "slack-config-token",
    "Slack Configuration Token",
    /\bxoxe(?:\.xox[bp])?-[0-9]+-[A-Za-z0-9]{20,}/g,
    "Slack Configuration Access or Refresh Token",
    ["xoxe"],
  ),
  rule("stripe-restricted", "Stripe Restricted Key", /\brk_live_[0-9A-Za-z]{24,}/g, "Stripe Live Restricted Key", ["rk_live_"]),
  rule("stripe-webhook-secret", "Stripe Webhook Secret", /\bwhsec_[0-9A-Za-z]{24,}/g, "Stripe Webhook Signing Secret", ["whsec_"]),
  rule(
    "url-credentials",
    "Credentials in URL",
    // The three database schemes have rules of their own.
    /\b(?!(?:postgres|postgresql|mysql|mongodb|mongodb\+srv):)[A-Za-z][A-Za-z0-9+.-]*:\/\/[^\s'"/:@]*:[^\s'"/@]+@[^\s'"/@]+/g,
    "Connection string or URL with a password",
    ["://"],
  ),
  rule(
    "private-key-ssh2",
    "SSH2 Private Key",
    /---- BEGIN SSH2 (?:ENCRYPTED )?PRIVATE KEY ----/gi,
    "SSH2 Private Key header detected",
    ["---- begin ssh2"],
    KEY_BLOCK,
  ),
  rule("private-key-putty", "PuTTY Private Key", /PuTTY-User-Key-File-[0-9]+: \S+/g, "PuTTY Private Key file detected", ["PuTTY-User-Key-File-"], { multiLine: true }),
  rule(
    "private-key-base64",
    "Base64-Encoded Private Key",
    // "-----BEGIN" in base64, as a Kubernetes secret holds a PEM file; the text decodes to a private key's BEGIN line.
    /LS0tLS1CRUdJTi[A-Za-z0-9+/]*={0,2}/g,
    "Base64-encoded PEM private key",
    ["LS0tLS1CRUdJTi"],
    { accept: decodesToPrivateKey },
  ),
  rule(
    "private-key-line",
    "Private Key Line",
    // A line that is nothing but key material: the body of a PEM, OpenSSH or PGP key seen without its BEGIN
    // line, also where a hunk header quotes it as the line before the hunk, the read tool numbers it, or a
    // C or Java string literal holds it ("…\n" alone, or followed by "+", "," or ";").
    /^(?:\s*\d+\| ?)?(?:@@ -[0-9,]+ \+[0-9,]+ @@ )?\s*(?:\+\s*)?(?:[bBrRuUL@]{0,2}["'`])?([A-Za-z0-9+/]{56,100}={0,3})(?:\\r)?(?:\\n)?["'`]?\s*(?:[+,;)]\s*)*\\?\s*$/g,
    "Line of private key material",
    [],
    { accept: mixedKeyMaterial },
  ),
];

export const SECRET_RULES: readonly SecretRule[] = [...NAMED_RULES, ...KNOWN_SHAPE_RULES, ...CREDENTIAL_ASSIGNMENT_RULES, ...SHAPE_RULES];
