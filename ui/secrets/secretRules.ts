// The credential patterns the scanner applies to added lines, in report order.
// Vendor prefixes and key markers are the ones each vendor documents publicly.

export interface SecretRule {
  id: string;
  name: string;
  regex: RegExp;
  description: string;
  /**
   * Texts of which at least one occurs in every match (lower-cased when
   * `caseInsensitive`): lines without any of them cannot match, so they are
   * never handed to the expression.
   */
  hints: readonly string[];
  caseInsensitive?: boolean;
  /** The match opens a block (a private key) whose secret runs to its END line. */
  multiLine?: boolean;
  /** Extra condition on a match that the expression does not express cheaply. */
  accept?: (match: string) => boolean;
}

const KEY_BLOCK = { multiLine: true } as const;

const BASE64_CLASS = "A-Za-z0-9/+=";

/** At least one digit, one upper-case and one lower-case letter before any "=". */
function mixedBeforePadding(value: string): boolean {
  const head = value.split("=")[0];
  return /[0-9]/.test(head) && /[A-Z]/.test(head) && /[a-z]/.test(head);
}

function rule(
  id: string,
  name: string,
  regex: RegExp,
  description: string,
  hints: readonly string[],
  extra: Partial<Pick<SecretRule, "caseInsensitive" | "multiLine" | "accept">> = {},
): SecretRule {
  return { id, name, regex, description, hints, ...extra };
}

function connectionString(schemes: string): RegExp {
  return new RegExp(`(?:${schemes}):\\/\\/[^\\s'"/:@]+:[^\\s'"@]+@[^\\s'"/@]+`, "g");
}

export const SECRET_RULES: readonly SecretRule[] = [
  rule("aws-access-key", "AWS Access Key ID", /AKIA[0-9A-Z]{16}/g, "AWS Access Key ID", ["AKIA"]),
  rule(
    "aws-secret-key",
    "AWS Secret Access Key",
    new RegExp(`(?<![${BASE64_CLASS}])[${BASE64_CLASS}]{40}(?![${BASE64_CLASS}])`, "g"),
    "Potential AWS Secret Key (40-char base64)",
    [],
    { accept: mixedBeforePadding },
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
  rule("private-key-rsa", "RSA Private Key", /-----BEGIN RSA PRIVATE KEY-----/g, "RSA Private Key header detected", ["-----BEGIN RSA"], KEY_BLOCK),
  rule(
    "private-key-openssh",
    "OpenSSH Private Key",
    /-----BEGIN OPENSSH PRIVATE KEY-----/g,
    "OpenSSH Private Key header detected",
    ["-----BEGIN OPENSSH"],
    KEY_BLOCK,
  ),
  rule("private-key-ec", "EC Private Key", /-----BEGIN EC PRIVATE KEY-----/g, "EC Private Key header detected", ["-----BEGIN EC"], KEY_BLOCK),
  rule(
    "private-key-pgp",
    "PGP Private Key",
    /-----BEGIN PGP PRIVATE KEY BLOCK-----/g,
    "PGP Private Key header detected",
    ["-----BEGIN PGP"],
    KEY_BLOCK,
  ),
  rule(
    "private-key-generic",
    "Private Key",
    /-----BEGIN (?:ENCRYPTED |DSA )?PRIVATE KEY-----/g,
    "Private Key header detected",
    ["-----BEGIN PRIVATE", "-----BEGIN ENCRYPTED", "-----BEGIN DSA"],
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
    /https:\/\/hooks\.slack\.com\/services\/T[A-Z0-9]+\/B[A-Z0-9]+\/[A-Za-z0-9]+/g,
    "Slack Webhook URL",
    ["https://hooks.slack.com/services/"],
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
    /(?:api[_-]?key|api[_-]?secret)\s*[=:]\s*(?:["']([A-Za-z0-9_-]{20,})["']|([A-Za-z0-9_-]{20,})\s*$)/gi,
    "Generic API Key assignment",
    ["apikey", "api_key", "api-key", "apisecret", "api_secret", "api-secret"],
    { caseInsensitive: true },
  ),
  rule(
    "password-assignment",
    "Hardcoded Password",
    /(?:password|passwd|pwd|secret)\s*[=:]\s*(?:["']([^"']{8,})["']|(?![<{$]|process\.|os\.environ)([^\s"'();,]{8,})$)/gi,
    "Hardcoded password assignment",
    ["passw", "pwd", "secret"],
    { caseInsensitive: true },
  ),
  rule("jwt-token", "JSON Web Token", /eyJ[A-Za-z0-9_-]+\.eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+/g, "JSON Web Token", ["eyJ"]),
  rule("sendgrid-api", "SendGrid API Key", /SG\.[A-Za-z0-9_-]{22}\.[A-Za-z0-9_-]{43}/g, "SendGrid API Key", ["SG."]),
  rule("npm-token", "NPM Access Token", /npm_[A-Za-z0-9]{36}/g, "NPM Access Token", ["npm_"]),
];
