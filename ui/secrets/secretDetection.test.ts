// Detection that generalises: every kind the known-shape table names, found in
// several syntaxes; credentials known by their name in every common syntax;
// secrets known by their shape alone; and the look-alikes that stay unflagged.
// Test secrets are assembled at run time, so none stands in the source.
import { describe, expect, it, vi } from "vitest";
import { KNOWN_SHAPE_RULES } from "./secretRules";
import { parseDiffLines, redactFoundSecrets, redactSecrets, redactValues, scanLines, textLines } from "./secretScanner";
import { maskSecret, secretValue } from "./findingText";
import { AN, B64, generatedRun, HEX, j, LO, UP } from "./testing/generatedText";
import { seededRandom } from "./testing/namedBindings";

const MIX = { seedFactor: 2654435761, shift: 15, factor: 2246822519, add: 0x9e3779b9 };
const rnd = (alphabet: string, n: number, seed = 7) => generatedRun(alphabet, n, seed, MIX);

const found = (text: string) => scanLines(textLines(text)).map((p) => p.finding);

/** One example per known kind, its prefix split so that the source holds none. */
const KNOWN_EXAMPLES: Record<string, string> = {
  "1password-secret-key": j("A3", "-", rnd(UP, 6), "-", rnd(UP, 11), "-", rnd(UP, 5), "-", rnd(UP, 5, 3), "-", rnd(UP, 5, 4)),
  "1password-service-account-token": j("ops", "_eyJ", rnd(B64, 260)),
  "adobe-client-secret": j("p8", "e-", rnd(AN, 32)),
  "age-secret-key": j("AGE-SECRET", "-KEY-1", rnd("QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L", 58)),
  "airtable-pat": j("pat", rnd(AN, 14), ".", rnd(HEX, 64)),
  "alibaba-access-key-id": j("LT", "AI", rnd(AN, 20)),
  "artifactory-api-key": j("AK", "Cp", rnd(AN, 69)),
  "artifactory-reference-token": j("cmV", "md", rnd(AN, 59)),
  "atlassian-api-token": j("ATA", "TT3", rnd(AN, 186)),
  "authress-access-key": j("sc", "_", rnd(LO, 10), ".", rnd(LO, 5), ".acc_", rnd(LO, 20), ".", rnd(LO, 40)),
  "aws-bedrock-api-key": j("AB", "SK", rnd(B64, 120)),
  "aws-mws-key": j("amzn", ".mws.", rnd(HEX, 8), "-", rnd(HEX, 4), "-", rnd(HEX, 4, 2), "-", rnd(HEX, 4, 3), "-", rnd(HEX, 12)),
  "azure-ad-client-secret": j(rnd(AN, 3), "8Q", "~", rnd(AN, 32)),
  "azure-storage-account-key": j("Account", "Key=", rnd(B64, 86), "=="),
  "azure-shared-access-key": j("SharedAccess", "Key=", rnd(B64, 43), "="),
  "azure-sas-token": j("https://a.blob.core.windows.net/c?sv=2022-11-02&s", "ig=", rnd(AN, 44), "%3D"),
  "bitbucket-app-password": j("AT", "BB", rnd(AN, 32)),
  "buildkite-token": j("bk", "ua_", rnd(AN, 40)),
  "circleci-token": j("CCI", "PAT_", rnd(AN, 22), "_", rnd(HEX, 40)),
  "clickhouse-api-secret": j("4b", "1d", rnd(AN, 38)),
  "clojars-api-token": j("CLO", "JARS_", rnd(LO, 60)),
  "cloudflare-origin-ca-key": j("v1", ".0-", rnd(HEX, 24), "-", rnd(HEX, 146)),
  "contentful-pat": j("CF", "PAT-", rnd(AN, 43)),
  "databricks-api-token": j("da", "pi", rnd(HEX, 32)),
  "digitalocean-token": j("do", "p_v1_", rnd(HEX, 64)),
  "discord-webhook": j("https://discord.com/api/web", "hooks/", "123456789012345678/", rnd(AN, 68)),
  "docker-hub-token": j("dck", "r_pat_", rnd(AN, 27)),
  "doppler-token": j("dp", ".st.", rnd(AN, 43)),
  "duffel-api-token": j("duf", "fel_live_", rnd(AN, 43)),
  "dynatrace-api-token": j("dt0", "c01.", rnd(UP, 24), ".", rnd(AN, 64)),
  "easypost-api-token": j("EZ", "AK", rnd(AN, 54)),
  "facebook-access-token": j("EA", "AC", rnd(AN, 120)),
  "facebook-app-token": j("1234567890", "12345|", rnd(HEX, 32)),
  "firebase-cloud-messaging-key": j("AAAA", rnd(AN, 7), ":APA", "91b", rnd(AN, 134)),
  "flutterwave-secret-key": j("FLW", "SECK_TEST-", rnd(HEX, 32), "-X"),
  "flyio-access-token": j("fo", "1_", rnd(AN, 43)),
  "frameio-api-token": j("fio", "-u-", rnd(AN, 64)),
  "gcp-oauth-client-secret": j("GOC", "SPX-", rnd(AN, 28)),
  "google-oauth-access-token": j("ya", "29.", rnd(AN, 60)),
  "google-oauth-refresh-token": j("1/", "/0", rnd(AN, 60)),
  "gitlab-token": j("gl", "dt-", rnd(AN, 20)),
  "gitlab-runner-registration-token": j("GR13", "48941", rnd(AN, 20)),
  "gitlab-session-cookie": j("_gitlab", "_session=", rnd(LO, 32)),
  "grafana-api-key": j("eyJr", "Ijoi", rnd(AN, 80)),
  "grafana-cloud-api-token": j("gl", "c_", rnd(AN, 48)),
  "grafana-service-account-token": j("gl", "sa_", rnd(AN, 32), "_", rnd(HEX, 8)),
  "groq-api-key": j("gs", "k_", rnd(AN, 52)),
  "harness-api-key": j("pat", ".", rnd(AN, 22), ".", rnd(AN, 24), ".", rnd(AN, 20)),
  "hashicorp-tf-api-token": j(rnd(LO, 14), ".atlas", "v1.", rnd(LO, 64)),
  "heroku-api-key-v2": j("HRKU", "-AA", rnd(AN, 58)),
  "huggingface-access-token": j("h", "f_", rnd("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 34)),
  "infracost-api-token": j("ic", "o-", rnd(AN, 32)),
  "intra42-client-secret": j("s-s4", "t2ud-", rnd(HEX, 64)),
  "jwt-base64": j("ZX", "lK", rnd(AN, 60)),
  "langsmith-api-key": j("lsv", "2_pt_", rnd(HEX, 32), "_", rnd(HEX, 10)),
  "linear-api-key": j("lin", "_api_", rnd(AN, 40)),
  "mailchimp-api-key": j(rnd(HEX, 32), "-us", "12"),
  "mailgun-api-key": j("ke", "y-", rnd(HEX, 32)),
  "mapbox-secret-token": j("sk", ".eyJ", rnd(AN, 40), ".", rnd(AN, 22)),
  "maxmind-license-key": j(rnd(AN, 6), "_", rnd(AN, 29), "_m", "mk"),
  "microsoft-teams-webhook": j(
    "https://acme.webhook.office.com/web",
    "hookb2/",
    rnd(LO, 36),
    "@",
    rnd(LO, 36, 3),
    "/IncomingWebhook/",
    rnd(LO, 32),
    "/",
    rnd(LO, 36, 5),
  ),
  "netlify-access-token": j("nf", "p_", rnd(AN, 36)),
  "new-relic-key": j("NR", "AK-", rnd(UP, 27)),
  "notion-api-token": j("nt", "n_", rnd("0123456789", 11), rnd(AN, 35)),
  "nuget-api-key": j("oy", "2", rnd(LO, 43)),
  "octopus-deploy-api-key": j("AP", "I-", rnd(UP, 26)),
  "openshift-user-token": j("sha256", "~", rnd(AN, 43)),
  "perplexity-api-key": j("ppl", "x-", rnd(AN, 48)),
  "pinecone-api-key": j("pc", "sk_", rnd(AN, 60)),
  "planetscale-token": j("pscale", "_tkn_", rnd(AN, 43)),
  "postman-api-token": j("PM", "AK-", rnd(HEX, 24), "-", rnd(HEX, 34)),
  "prefect-api-token": j("pn", "u_", rnd(AN, 36)),
  "pulumi-api-token": j("pu", "l-", rnd(HEX, 40)),
  "pypi-upload-token": j("pypi-AgEI", "cHlwaS5vcmc", rnd(AN, 60)),
  "razorpay-key": j("rz", "p_live_", rnd(AN, 14)),
  "readme-api-token": j("rd", "me_", rnd(LO, 70)),
  "render-api-key": j("rn", "d_", rnd(AN, 32)),
  "replicate-api-token": j("r", "8_", rnd(AN, 37)),
  "rubygems-api-token": j("ruby", "gems_", rnd(HEX, 48)),
  "scalingo-api-token": j("tk-", "us-", rnd(AN, 48)),
  "sendinblue-api-token": j("xkey", "sib-", rnd(HEX, 64), "-", rnd(AN, 16)),
  "sentry-token": j("sntr", "yu_", rnd(HEX, 64)),
  "settlemint-token": j("sm", "_pat_", rnd(AN, 16)),
  "shippo-api-token": j("shi", "ppo_live_", rnd(HEX, 40)),
  "shopify-token": j("sh", "pat_", rnd(HEX, 32)),
  "slack-legacy-token": j("xo", "xa-2-", rnd(AN, 40)),
  "slack-workflow-webhook": j("https://hooks.", "slack.com/workflows/", rnd(AN, 48)),
  "sonarqube-token": j("sq", "u_", rnd(HEX, 40)),
  "sourcegraph-access-token": j("sg", "p_", rnd(HEX, 40)),
  "square-token": j("sq0", "csp-", rnd(AN, 43)),
  "stripe-test-key": j("sk", "_test_", rnd(AN, 30)),
  "supabase-token": j("sb", "p_", rnd(HEX, 40)),
  "tailscale-key": j("tsk", "ey-auth-", rnd(AN, 12), "-", rnd(AN, 30)),
  "telegram-bot-token": j("123456789", ":AA", rnd(AN, 33)),
  "typeform-api-token": j("tf", "p_", rnd(LO, 59)),
  "vault-token": j("hv", "s.", rnd(AN, 100)),
  "xai-api-key": j("xa", "i-", rnd(AN, 80)),
  "yandex-token": j("AQ", "VN", rnd(AN, 36)),
  "zapier-webhook": j("https://hooks.", "zapier.com/hooks/catch/", "123456/", rnd(LO, 10)),
};

/** Vendors known by name: a value of their shape under a name holding the vendor's name. */
const KEYED_EXAMPLES: Record<string, string> = {
  "adafruit-credential": j("ADAFRUIT_IO = '", rnd(LO, 32), "'"),
  "datadog-credential": j("datadog_app: ", rnd(LO, 40)),
  "heroku-credential": j('"heroku_cli": "', rnd(HEX, 8), "-", rnd(HEX, 4), "-", rnd(HEX, 4, 3), "-", rnd(HEX, 4, 4), "-", rnd(HEX, 12), '"'),
  "sourcegraph-credential": j("sourcegraph: ", rnd(HEX, 20).toUpperCase(), rnd(HEX, 20, 5)),
  "twilio-credential": j("twilio.account.auth=", rnd(HEX, 32)),
  "zendesk-credential": j("ZENDESK => '", rnd(LO, 40), "'"),
};

/** The syntaxes a known token is written in. */
const SYNTAXES: ReadonlyArray<readonly [string, (v: string) => string]> = [
  ["an .env line", (v) => `SERVICE_VALUE=${v}`],
  ["a JSON member", (v) => `  "service": "${v}",`],
  ["YAML", (v) => `service: ${v}`],
  ["a sentence", (v) => `the deploy step uses ${v} for now`],
  ["a call argument", (v) => `client.connect('${v}');`],
];

describe("known shapes", () => {
  it("has an example for every kind it knows", () => {
    // A rule of one kind of file has its example with its file's tests.
    const ids = KNOWN_SHAPE_RULES.filter((r) => !r.files).map((r) => r.id).filter((id) => !id.endsWith("-credential"));
    expect(ids.filter((id) => !(id in KNOWN_EXAMPLES))).toEqual([]);
  });

  it.each(Object.entries(KNOWN_EXAMPLES))("%s is found under its kind in every syntax", (id, example) => {
    for (const [syntax, write] of SYNTAXES) {
      const findings = found(write(example));
      expect(findings.map((f) => f.patternId), `${syntax}: ${write(example)}`).toContain(id);
      expect(redactFoundSecrets(write(example)), syntax).not.toContain(example);
    }
  });

  it("every kind's token is found in a file's name, and the name keeps the rest of itself", () => {
    const missed: string[] = [];
    for (const [id, example] of Object.entries(KNOWN_EXAMPLES)) {
      // A file name holds no blanks, slashes or quotes: a token of such characters cannot stand in one.
      if (/[\s/"']/.test(example)) continue;
      const path = `backup/${example}.txt`;
      const diff = `diff --git a/${path} b/${path}\nnew file mode 100644\n--- /dev/null\n+++ b/${path}\n@@ -0,0 +1 @@\n+notes`;
      const findings = scanLines(parseDiffLines(diff)).map((p) => p.finding);
      if (!findings.some((f) => f.patternId === id)) missed.push(id);
      const redacted = redactSecrets(diff, findings);
      expect(redacted, id).not.toContain(example);
      expect(redacted.split("\n")[0], id).toBe("diff --git a/backup/[REDACTED-SECRET].txt b/backup/[REDACTED-SECRET].txt");
    }
    expect(missed).toEqual([]);
  });

  it.each(Object.entries(KEYED_EXAMPLES))("%s is found by the vendor's name", (id, line) => {
    expect(found(line).map((f) => f.patternId)).toContain(id);
  });

  it("a vendor's documented run of one letter is no token", () => {
    expect(found(j("token = sh", "pat_", "a".repeat(32))).filter((f) => f.patternId === "shopify-token")).toEqual([]);
  });
});

const PASSWORD = j("Tr0ub4", "dor!3x");
const TOKEN = rnd(AN, 32, 11);

/** A credential-like name bound to a value: [syntax, line, the value that must be found]. */
const BOUND_FORMS: ReadonlyArray<readonly [string, string, string]> = [
  ["= in shell", `DB_PASS=${PASSWORD}`, PASSWORD],
  [": in YAML", `  password: ${PASSWORD}`, PASSWORD],
  [":= in Go", `authToken := "${TOKEN}"`, TOKEN],
  ["=> in PHP", `'secret_key' => '${PASSWORD}',`, PASSWORD],
  ["a JSON member", `{"client_secret": "${TOKEN}"}`, TOKEN],
  ["an XML element", `<password>${PASSWORD}</password>`, PASSWORD],
  ["an XML attribute", `<datasource user="app" pwd="${PASSWORD}"/>`, PASSWORD],
  ["key and value attributes", `<add key="ApiToken" value="${TOKEN}" />`, TOKEN],
  ["define()", `define('DB_PASSWORD', '${PASSWORD}');`, PASSWORD],
  ["a setter", `client.setAccessKey("${TOKEN}");`, TOKEN],
  ["a connection string", `Server=db;Database=app;User Id=sa;Password=${PASSWORD};Encrypt=true`, PASSWORD],
  ["netrc", `machine api.example.com login deploy password ${PASSWORD}`, PASSWORD],
  ["an Authorization: Basic header", `Authorization: Basic ${btoa(`deploy:${PASSWORD}`)}`, btoa(`deploy:${PASSWORD}`)],
  ["an Authorization: Bearer header in curl", `curl -H "Authorization: Bearer ${TOKEN}" https://api.example.com`, TOKEN],
  ["a query parameter", `https://api.example.com/v1/items?access_token=${TOKEN}&page=2`, TOKEN],
  ["a command-line flag", `mysql --password=${PASSWORD} -h db`, PASSWORD],
  ["a short name in any case", `PWD: "${PASSWORD}"`, PASSWORD],
  ["a properties key", `spring.datasource.password=${PASSWORD}`, PASSWORD],
  ["a signature", `webhook_signature = "${TOKEN}"`, TOKEN],
  ["a private key value", `PRIVATE_KEY="${TOKEN}"`, TOKEN],
];

/** Bindings whose value stands for a credential held elsewhere, or is no credential. */
const UNBOUND_FORMS: readonly string[] = [
  "password = changeme",
  'api_key: "<your-key>"',
  "DB_PASSWORD=${DB_PASSWORD}",
  "const token = process.env.API_TOKEN;",
  'secret = "xxxxxxxxxxxx"',
  "password: {{ .Values.db.password }}",
  "const password = getPassword();",
  "token: string;",
  "{ password: hashedPassword, email }",
  '"passwordHint": "Use at least twelve characters",',
  '"secretsDetected": "{{count}} potential secret(s) detected in this diff",',
  'const storageKey = "quorvane-settings";',
  'keyboardShortcut: "Ctrl+Shift+K"',
  'primary_key = "id"',
  'Authorization: `Bearer ${token}`',
  "the password is stored in the keychain",
];

describe("credentials known by their name", () => {
  it.each(BOUND_FORMS)("%s", (_syntax, line, value) => {
    expect(found(line).map((f) => f.matchedText)).toContain(value);
    expect(redactFoundSecrets(line)).not.toContain(value);
  });

  it.each(UNBOUND_FORMS.map((line) => [line]))("%s stays unflagged", (line) => {
    expect(found(line)).toEqual([]);
  });
});

/** Secrets with no name beside them, found by their shape: [form, text, secret]. */
const DER_PKCS8 = btoa(String.fromCharCode(0x30, 0x82, 0x04, 0xbd, 0x02, 0x01, 0x00, 0x30, 0x0d, 0x06, 0x09, ...Array.from(rnd(AN, 60), (c) => c.charCodeAt(0))));
const DER_PKCS12 = btoa(String.fromCharCode(0x30, 0x82, 0x0a, 0x01, 0x02, 0x01, 0x03, 0x30, 0x82, ...Array.from(rnd(AN, 45), (c) => c.charCodeAt(0))));
const SHAPE_FORMS: ReadonlyArray<readonly [string, string, string]> = [
  ["an unknown vendor's prefix_", `deploy with ${j("acme", "_live_", rnd(AN, 28))} today`, j("acme", "_live_", rnd(AN, 28))],
  ["an unknown vendor's prefix-", `X = ${j("zq", "-", rnd(AN, 24))}`, j("zq", "-", rnd(AN, 24))],
  ["a long hex run", `value ${rnd(HEX, 48)} end`, rnd(HEX, 48)],
  ["a long base64 run", `blob: ${rnd(B64, 44, 5)}==`, `${rnd(B64, 44, 5)}==`],
  ["a base32 run", `otp seed ${rnd("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 32)}`, rnd("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", 32)],
  ["base64 of a PKCS #8 key", `k: ${DER_PKCS8}`, DER_PKCS8],
  ["base64 of a PKCS #12 file", `"p12": "${DER_PKCS12}"`, DER_PKCS12],
  ["base64 of user:password", `creds ${btoa(`admin:${PASSWORD}`)}`, btoa(`admin:${PASSWORD}`)],
  ["a key line mid-sentence", `here is the line MIIEvQIBADANBgkqhkiG9w0BAQEFAASC${rnd(B64, 32)} that fails`, `MIIEvQIBADANBgkqhkiG9w0BAQEFAASC${rnd(B64, 32)}`],
];

/** Look-alikes that stay unflagged. */
const LOOK_ALIKES: ReadonlyArray<readonly [string, string]> = [
  ["a commit hash", `Merge of ${rnd(HEX, 40, 3)} into main`],
  ["a SHA-256 digest", `image@sha256:${rnd(HEX, 64, 3)}`],
  ["a UUID without a credential name", `"requestId": "${rnd(HEX, 8)}-${rnd(HEX, 4)}-4${rnd(HEX, 3)}-a${rnd(HEX, 3)}-${rnd(HEX, 12)}"`],
  ["an image data URI", `background: url(data:image/png;base64,iVBORw0KGgo${rnd(B64, 120, 9)});`],
  ["a lock-file integrity hash", `"integrity": "sha512-${rnd(B64, 86, 4)}=="`],
  ["a yarn integrity line", `  integrity sha1-${rnd(B64, 27, 4)}=`],
  ["a go.sum line", `github.com/pkg/errors v0.9.1 h1:${rnd(B64, 43, 8)}=`],
  ["minified code", `!function(e,t){"object"==typeof exports&&"undefined"!=typeof module?module.exports=t():"function"==typeof define&&define.amd?define(t):(e=e||self).Vue=t()}(this,function(){"use strict";var e=Object.freeze({});function t(e){return null==e}`],
  ["a source line naming a key header", `const PEM_HEADER = "-----BEGIN RSA PRIVATE KEY-----";`],
  ["a source line naming a key footer", `if (line.startsWith("-----END OPENSSH PRIVATE KEY-----")) break;`],
  ["a hashed file name", `<script src="/assets/main-${rnd(HEX, 20)}.js"></script>`],
  ["a long identifier", "export const useReviewGateStoreWithDismissedFindings = create(() => ({}));"],
  ["a path", "import { secretsOfWholeFiles } from './internal/toolResultSecrets/wholeFiles2';"],
  ["a certificate line", "MIIDdzCCAl+gAwIBAgIEAgAAuTANBgkqhkiG9w0BAQUFADBaMQswCQYDVQQGEwJJ"],
];

describe("secrets known by their shape", () => {
  it.each(SHAPE_FORMS)("%s", (_form, text, secret) => {
    expect(redactFoundSecrets(text)).not.toContain(secret);
  });

  it.each(LOOK_ALIKES)("%s stays unflagged", (_form, text) => {
    expect(found(text)).toEqual([]);
  });
});

describe("key blocks", () => {
  const begin = j("-----BEGIN RSA ", "PRIVATE KEY-----");
  const end = j("-----END RSA ", "PRIVATE KEY-----");
  const body = [rnd(B64, 64, 21), rnd(B64, 64, 22), rnd(B64, 64, 23), `${rnd(B64, 20, 24)}==`];

  it("a BEGIN line in code opens no key: with 4,000 lines under it only the real secret is redacted", () => {
    const token = j("gh", "p_", rnd(AN, 36));
    const code = Array.from({ length: 4000 }, (_, i) => (i === 2000 ? `  const t = "${token}";` : `  total += item${i}.price * ${i};`));
    const text = [`const PEM_HEADER = "${begin}";`, ...code].join("\n");
    const redacted = redactFoundSecrets(text);
    expect(redacted).toBe(text.replace(token, "[REDACTED-SECRET]"));
  });

  it("scanning and redacting take work linear in the lines", () => {
    const lines = (n: number) => [`const PEM_HEADER = "${begin}";`, ...Array.from({ length: n }, (_, i) => `  total += item${i}.price;`)].join("\n");
    const work = (text: string) => {
      let calls = 0;
      const exec = RegExp.prototype.exec;
      const spy = vi.spyOn(RegExp.prototype, "exec").mockImplementation(function (this: RegExp, s: string) {
        calls += 1;
        return exec.call(this, s);
      });
      try {
        redactFoundSecrets(text);
      } finally {
        spy.mockRestore();
      }
      return calls;
    };
    const small = work(lines(2000));
    const large = work(lines(4000));
    expect(large).toBeLessThanOrEqual(2 * small + 50);
  });

  it("redaction is one pass over the text whatever the number of values", () => {
    const values = Array.from({ length: 4000 }, (_, i) => `${rnd(AN, 20, i + 100)}`);
    const text = values.join("\n");
    const split = vi.spyOn(String.prototype, "split");
    try {
      expect(redactValues(text, values)).toBe(values.map(() => "[REDACTED-SECRET]").join("\n"));
      expect(split).not.toHaveBeenCalled();
    } finally {
      split.mockRestore();
    }
  });

  it("a few values sought one by one redact as the automaton does: overlapping, nested and repeated", () => {
    const random = seededRandom(5);
    const draw = (n: number) => Array.from({ length: n }, () => "abc"[Math.floor(random() * 3)]).join("");
    // Values that cannot occur make the set large enough for the automaton.
    const absent = Array.from({ length: 8 }, (_, i) => `\u0001${i}`);
    for (let round = 0; round < 2000; round += 1) {
      const text = draw(1 + Math.floor(random() * 30));
      const values = Array.from({ length: 1 + Math.floor(random() * 4) }, () => draw(1 + Math.floor(random() * 4)));
      expect(redactValues(text, values)).toBe(redactValues(text, [...values, ...absent]));
    }
  });

  it("a key whose lines hold letters alone is one block with its BEGIN and END lines", () => {
    const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const plain = [rnd(letters, 64, 31), rnd(letters, 64, 32), rnd(letters, 20, 33)];
    const text = ["# deploy key", begin, ...plain, end, "# end of file"].join("\n");
    expect(found(text).map((f) => [f.patternId, f.lineNumber, f.endLineNumber])).toEqual([["private-key-rsa", 2, 6]]);
    for (const line of plain) expect(redactFoundSecrets(text)).not.toContain(line);
    const lone = [...plain, end].join("\n");
    expect(found(lone).map((f) => [f.lineNumber, f.endLineNumber])).toEqual([[1, 4]]);
  });

  it("a block ends at the first line that is not key material", () => {
    const text = [begin, ...body, "port: 8443", "host: example.com"].join("\n");
    const [block] = found(text);
    expect([block.lineNumber, block.endLineNumber]).toEqual([1, 5]);
    expect(redactFoundSecrets(text)).toContain("port: 8443\nhost: example.com");
  });

  it("key lines in C and Java string literals are found without their BEGIN line", () => {
    const c = body.map((line) => `    "${line}\\n"`);
    const java = body.map((line, i) => `        "${line}\\n"${i < body.length - 1 ? " +" : ";"}`);
    for (const lines of [c, java]) {
      const diff = ["diff --git a/k.c b/k.c", "@@ -3,4 +3,4 @@", ...lines.map((l) => `+${l}`)].join("\n");
      const redacted = redactSecrets(diff, scanLines(parseDiffLines(diff)).map((p) => p.finding));
      for (const line of body) expect(redacted).not.toContain(line);
    }
  });

  it("a one-line key shows its body's mask, not its BEGIN marker's", () => {
    const [key] = found(`"private_key": "${begin}\\n${body[0]}\\n${end}\\n"`);
    expect(maskSecret(secretValue(key))).toBe(maskSecret(body[0]));
  });

  it("a redacted hunk keeps its @@ line and a numbered read its line numbers", () => {
    const hunk = ["diff --git a/id_rsa b/id_rsa", `@@ -4,3 +4,3 @@ ${body[0]}`, ` ${body[1]}`, `+${body[2]}`, ` ${body[3]}`].join("\n");
    const redacted = redactSecrets(hunk, scanLines(parseDiffLines(hunk)).map((p) => p.finding));
    expect(redacted.split("\n")[1]).toBe("@@ -4,3 +4,3 @@ [REDACTED-SECRET]");

    const numbered = [begin, ...body, end].map((line, i) => `${String(i + 10).padStart(6)}| ${line}`).join("\n");
    expect(redactFoundSecrets(numbered).split("\n").map((l) => l.slice(0, 8))).toEqual(
      [10, 11, 12, 13, 14, 15].map((n) => `${String(n).padStart(6)}| `),
    );
  });

  it("a secret in a file name is listed once", () => {
    const name = j("sk", "_live_", rnd(AN, 24));
    const diff = [`diff --git a/k/${name}.txt b/k/${name}.txt`, "new file mode 100644", "--- /dev/null", `+++ b/k/${name}.txt`, "@@ -0,0 +1 @@", "+x"].join("\n");
    expect(scanLines(parseDiffLines(diff)).map((p) => [p.finding.patternId, p.finding.lineNumber])).toEqual([["stripe-secret", 0]]);
  });
});
