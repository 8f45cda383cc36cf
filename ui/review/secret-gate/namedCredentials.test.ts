// A credential's name makes its value a credential in every syntax and on
// every way out: the gate over a diff, a chat message, the agent's read and
// grep results. Values are drawn at random, a seeded sample of each cell here
// (ui/secrets/bindingDraws*.test.ts draw 1,000 per cell through the chat's
// redaction, bench/secret_named_bindings.bench.test.ts anew at each run).
import { describe, expect, it } from "vitest";
import { testLimit } from "../../../tools/test_slowness.mjs";
import { redactReviewInput, scanReviewInput, type ReviewInput } from "./reviewGate";
import { redactFoundSecrets, scanLines, textLines } from "../../secrets/secretScanner";
import { CREDENTIAL_NAMES, sentBindings } from "../../secrets/testing/namedBindings";

const DRAWS_PER_CELL = 2;

/** The gate: a diff adding the text to a file, scanned and redacted as "Redact & Review" does. */
function throughGate(text: string): string {
  const lines = text.split("\n");
  const diff = [
    "diff --git a/config/app.conf b/config/app.conf",
    "--- a/config/app.conf",
    "+++ b/config/app.conf",
    `@@ -1,0 +1,${lines.length} @@`,
    ...lines.map((l) => `+${l}`),
  ].join("\n");
  const input: ReviewInput = { diff, oldRev: null, newRev: null, filePaths: ["config/app.conf"], assetDiffs: [] };
  const { findings } = scanReviewInput(input, []);
  return redactReviewInput(input, findings.map((f) => f.finding)).input.diff;
}

/** The read tool's numbered lines and grep's "path:line:" hits, as the agent's results carry them. */
const asRead = (text: string) => text.split("\n").map((l, i) => `${String(i + 1).padStart(6)}| ${l}`).join("\n");
const asGrep = (text: string) => text.split("\n").map((l, i) => `config/db.ini:${i + 3}:${l}`).join("\n");
/** grep -n over one file, ripgrep's --vimgrep with its column, a diff pasted into a message. */
const asGrepOfOneFile = (text: string) => text.split("\n").map((l, i) => `${i + 3}:${l}`).join("\n");
const asVimgrep = (text: string) => text.split("\n").map((l, i) => `config/db.ini:${i + 3}:1:${l}`).join("\n");
const asPastedDiff = (text: string) => ["@@ -1,0 +1,3 @@", ...text.split("\n").map((l) => `+${l}`)].join("\n");

const WAYS_OUT: ReadonlyArray<readonly [string, (text: string) => string]> = [
  ["the review gate", throughGate],
  ["a chat message", (text) => redactFoundSecrets(text)],
  ["a read result", (text) => redactFoundSecrets(asRead(text))],
  ["a grep result", (text) => redactFoundSecrets(asGrep(text))],
  ["a grep result of one file", (text) => redactFoundSecrets(asGrepOfOneFile(text))],
  ["a ripgrep result with columns", (text) => redactFoundSecrets(asVimgrep(text))],
  ["a diff pasted into a message", (text) => redactFoundSecrets(asPastedDiff(text))],
];

describe("a value bound to a credential's name is never sent", () => {
  it.each(WAYS_OUT.map(([way, redact], i) => [way, redact, i + 1] as const))("through %s", (_way, redact, seed) => {
    const { sent, checked } = sentBindings(redact, DRAWS_PER_CELL, seed);
    expect(checked).toBeGreaterThan(8_000);
    expect(sent.slice(0, 10)).toEqual([]);
  }, testLimit(600_000));
});

describe("what a credential's name holds that is no credential", () => {
  // Every name in the table, bound to what stands for a value or is code: nothing is found.
  const NOT_CREDENTIALS = [
    "${DB_PASSWORD}", "${{ secrets.DEPLOY_TOKEN }}", "process.env.API_TOKEN", "os.environ['DB_PASS']", "getenv(\"SECRET\")",
    "<your-password>", "<user:password>", "changeme", "xxxxxxxxxxxx", "************", "your_api_key_here",
    "ghp_xxxxxxxxxxxxxxxxxxxx", "AKIAXXXXXXXXXXXXXXXX", "sk-...", "ENC[AES256_GCM,data:Tr7o=,iv:1=,tag:k=,type:str]",
    "@Microsoft.KeyVault(SecretUri=https://acme.vault.azure.net/secrets/db/)", "{{ .Values.db.password }}", "!Ref DatabasePassword",
  ];
  it.each(NOT_CREDENTIALS)("%s", (value) => {
    const found = CREDENTIAL_NAMES.flatMap((name) =>
      [`${name} = ${value}`, `${name}: "${value}"`].flatMap((line) => scanLines(textLines(line)).map((f) => `${line} -> ${f.finding.matchedText}`)),
    );
    expect(found).toEqual([]);
  });

  it.each([
    ["a variable in code", "{ password: hashedPassword, email }"],
    ["a member chain", "db_password = settings.database.password"],
    ["a call's result", "token = fetch_token(client)"],
    ["a label in a language table", '"passwordLabel": "Mot de passe", "password": "Kennwort", "apiKey": "API-Schlüssel"'],
    ["a lookup's key", 'const storageKey = "quorvane-settings";'],
  ])("%s", (_what, text) => {
    expect(scanLines(textLines(text)).map((p) => p.finding.matchedText)).toEqual([]);
  });
});

describe("a secret known by the file that holds it", () => {
  const key = Array.from({ length: 32 }, (_, i) => "0123456789abcdef"[(i * 7 + 3) % 16]).join("");
  it.each([
    ["config/master.key", true],
    ["config/credentials.key", true],
    ["config/credentials/production.key", true],
    ["docs/build-id.txt", false],
  ])("the hex line of %s", (path, secret) => {
    const found = scanLines([{ filePath: path, lineNumber: 1, content: key }]).map((p) => p.finding.patternId);
    expect(found.includes("rails-master-key")).toBe(secret);
  });
});
