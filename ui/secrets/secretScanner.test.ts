// Test secrets are assembled from pieces at run time, so none stands in the source.
import { describe, expect, it, vi } from "vitest";
import { SECRET_RULES } from "./secretRules";

/** The rules this table covers: the kinds named first; the known shapes and the layers after them have their own tables. */
const NAMED_RULES = SECRET_RULES.slice(0, SECRET_RULES.findIndex((r) => r.id === "private-key-line") + 1);
import { parseAddedLines, parseDiffLines, redactFoundSecrets, redactSecrets, scanDiffForSecrets, scanDiffForSecretsInSlices, scanLines, textLines } from "./secretScanner";
import { maskSecret, secretFingerprint, secretValue } from "./findingText";

const j = (...parts: string[]) => parts.join("");
const alnum36 = "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8";
const hex32 = "b0523db1835aa458960d0383b7041b85";

/** Per rule: a line it must find (with the value it reports) and a near miss it must not. */
const CASES: Record<string, { hit: string; value: string; miss: string }> = {
  "aws-access-key": { hit: j("key = AK", "IA4IVW5VRERKTLPCFK"), value: j("AK", "IA4IVW5VRERKTLPCFK"), miss: j("AK", "IApkbcfpcsqsukikvo") },
  "aws-secret-key": {
    hit: j("s = '", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEK3Y", "'"),
    value: j("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEK3Y"),
    miss: "s = 'ulazryrnyyhwmgepbgyrcwuxefrlnrcqxkchthja'",
  },
  "anthropic-api-key": { hit: j("k=sk", "-ant-", "api03outkgnigbxzqngssismw"), value: j("sk", "-ant-", "api03outkgnigbxzqngssismw"), miss: j("xsk", "-ant-", "api03abc") },
  "openai-api-key": { hit: j("k=sk", "-proj", "2hD5ZnQfEVyt1kFZGQjD"), value: j("sk", "-proj", "2hD5ZnQfEVyt1kFZGQjD"), miss: j("task", "-biuyoxeumgdmsumlpfuyi") },
  "github-pat": { hit: j("gh", "p_", alnum36), value: j("gh", "p_", alnum36), miss: j("gh", "p_", "short") },
  "github-oauth": { hit: j("gh", "o_", alnum36), value: j("gh", "o_", alnum36), miss: j("gh", "o_", alnum36.slice(0, 30)) },
  "github-app": { hit: j("gh", "s_", alnum36), value: j("gh", "s_", alnum36), miss: j("gh", "x_", alnum36) },
  "github-refresh": { hit: j("gh", "r_", alnum36), value: j("gh", "r_", alnum36), miss: j("gh", "r-", alnum36) },
  "github-fine-grained-pat": {
    hit: j("t=github", "_pat_", "11UBUO8LKGA31fzej0rax0zkx"),
    value: j("github", "_pat_", "11UBUO8LKGA31fzej0rax0zkx"),
    miss: j("mygithub", "_pat_", "11ABCDEFG0123456789abcd"),
  },
  "private-key-rsa": { hit: j("-----BEGIN RSA ", "PRIVATE KEY-----"), value: j("-----BEGIN RSA ", "PRIVATE KEY-----"), miss: "-----BEGIN RSA PUBLIC KEY-----" },
  "private-key-openssh": { hit: j("-----BEGIN OPENSSH ", "PRIVATE KEY-----"), value: j("-----BEGIN OPENSSH ", "PRIVATE KEY-----"), miss: "-----BEGIN OPENSSH KEY-----" },
  "private-key-ec": { hit: j("-----BEGIN EC ", "PRIVATE KEY-----"), value: j("-----BEGIN EC ", "PRIVATE KEY-----"), miss: "-----BEGIN EC PARAMETERS-----" },
  "private-key-pgp": { hit: j("-----BEGIN PGP ", "PRIVATE KEY BLOCK-----"), value: j("-----BEGIN PGP ", "PRIVATE KEY BLOCK-----"), miss: "-----BEGIN PGP PUBLIC KEY BLOCK-----" },
  "private-key-generic": {
    hit: j("-----BEGIN ENCRYPTED ", "PRIVATE KEY-----"),
    value: j("-----BEGIN ENCRYPTED ", "PRIVATE KEY-----"),
    miss: "-----BEGIN CERTIFICATE-----",
  },
  "google-api-key": { hit: j("AI", "za", "SyDofZmAibgQUzmWBG8LIY5u37mqlfBuvSQ"), value: j("AI", "za", "SyDofZmAibgQUzmWBG8LIY5u37mqlfBuvSQ"), miss: j("AI", "za", "Sy123") },
  "google-oauth": {
    hit: j("1204997377-", "fl5vzxz4vwn2mpyzcjtdxjmytf9g411g", ".apps.googleusercontent", ".com"),
    value: j("1204997377-", "fl5vzxz4vwn2mpyzcjtdxjmytf9g411g", ".apps.googleusercontent", ".com"),
    miss: "1204997377-fl5.apps.googleusercontent.com",
  },
  "slack-token": { hit: j("xo", "xb-", "8968080960-0571260994-22On9R"), value: j("xo", "xb-", "8968080960-0571260994-22On9R"), miss: j("xo", "xq-", "8968080960-0571260994") },
  "slack-webhook": {
    hit: j("https://hooks.", "slack.com/services/", "TKW2H4BTA/BKKADQFK1/lKiDKjDG3lwq"),
    value: j("https://hooks.", "slack.com/services/", "TKW2H4BTA/BKKADQFK1/lKiDKjDG3lwq"),
    miss: "https://hooks.slack.com/services/",
  },
  "stripe-secret": { hit: j("sk", "_live_", "76a0WKpGc3JyJ18AoXWFIrYj"), value: j("sk", "_live_", "76a0WKpGc3JyJ18AoXWFIrYj"), miss: j("sk", "_test_", "76a0WKpGc3JyJ18AoXWFIrYj") },
  "stripe-publishable": { hit: j("pk", "_live_", "2xvXjCuOjTqY2vfnaURDcvKo"), value: j("pk", "_live_", "2xvXjCuOjTqY2vfnaURDcvKo"), miss: j("pk", "_live_", "short") },
  "twilio-api": { hit: j("S", "K", hex32), value: j("S", "K", hex32), miss: j("S", "K", "40dfb996e691cd54XYZ") },
  "postgres-uri": { hit: j("postgres", "://admin:", "pa55word@db.example.com/app"), value: j("postgres", "://admin:", "pa55word@db.example.com"), miss: "postgres://db.example.com/app" },
  "mysql-uri": { hit: j("mysql", "://root:", "toor@localhost:3306"), value: j("mysql", "://root:", "toor@localhost:3306"), miss: "mysql://localhost:3306" },
  "mongodb-uri": { hit: j("mongodb+srv", "://u:", "p@cluster0.example.net"), value: j("mongodb+srv", "://u:", "p@cluster0.example.net"), miss: "mongodb://cluster0.example.net" },
  "generic-api-key": { hit: j("API_KEY = '", "dnsslecgz6dkplhf0g16", "'"), value: j("dnsslecgz6dkplhf0g16"), miss: "api_key = 'short'" },
  "password-assignment": { hit: j('password = "', "correct horse", '"'), value: "correct horse", miss: "password = process.env.DB_PASSWORD" },
  "jwt-token": {
    hit: j("ey", "JhbGciOiJIUzI1NiJ9", ".", "ey", "JzdWIiOiIxIn0", ".sig_nature"),
    value: j("ey", "JhbGciOiJIUzI1NiJ9", ".", "ey", "JzdWIiOiIxIn0", ".sig_nature"),
    miss: "eyJhbGciOiJIUzI1NiJ9.abc.def",
  },
  "sendgrid-api": {
    hit: j("S", "G.", "hPB7T5lNFycFn2syklaeNy", ".", "caV8u1knepmUTheUBbBNq6XJtaUe4Scx0XOZebFeN6v"),
    value: j("S", "G.", "hPB7T5lNFycFn2syklaeNy", ".", "caV8u1knepmUTheUBbBNq6XJtaUe4Scx0XOZebFeN6v"),
    miss: "SG.short.short",
  },
  "npm-token": { hit: j("np", "m_", alnum36), value: j("np", "m_", alnum36), miss: j("np", "m_", "abc") },
  "gitlab-pat": { hit: j("token: gl", "pat-", "aB3dE5fG7hJ9kL1mN3pQ"), value: j("gl", "pat-", "aB3dE5fG7hJ9kL1mN3pQ"), miss: j("gl", "pat-", "short") },
  "slack-app-token": {
    hit: j("xa", "pp-1-A61I7OBEYWS-6271578556-", "b5mnlyahrz687mlr"),
    value: j("xa", "pp-1-A61I7OBEYWS-6271578556-", "b5mnlyahrz687mlr"),
    miss: "xapp-1-short",
  },
  "slack-config-token": {
    hit: j("xo", "xe.xoxp-1-", alnum36, alnum36),
    value: j("xo", "xe.xoxp-1-", alnum36, alnum36),
    miss: "xoxe.xoxp-1-short",
  },
  "stripe-restricted": { hit: j("rk", "_live_", "72BkdRxXDBum4e949X9XgmRV"), value: j("rk", "_live_", "72BkdRxXDBum4e949X9XgmRV"), miss: j("rk", "_test_", "72BkdRxXDBum4e949X9XgmRV") },
  "stripe-webhook-secret": { hit: j("wh", "sec_", alnum36), value: j("wh", "sec_", alnum36), miss: j("wh", "sec_", "short") },
  "url-credentials": {
    hit: j("REDIS_URL=redis", "://:", "r3d1sPass@cache.internal:6379/0"),
    value: j("redis", "://:", "r3d1sPass@cache.internal:6379"),
    miss: "https://example.com/user:name@",
  },
  "private-key-ssh2": {
    hit: j("---- BEGIN SSH2 ENCRYPTED ", "PRIVATE KEY ----"),
    value: j("---- BEGIN SSH2 ENCRYPTED ", "PRIVATE KEY ----"),
    miss: "---- BEGIN SSH2 PUBLIC KEY ----",
  },
  "private-key-putty": { hit: j("PuTTY-User-Key-", "File-3: ssh-ed25519"), value: j("PuTTY-User-Key-", "File-3: ssh-ed25519"), miss: "PuTTY-User-Key-File" },
  "private-key-base64": {
    hit: j("  tls.key: ", btoa(j("-----BEGIN RSA ", "PRIVATE KEY-----\nMIIEow\n"))),
    value: btoa(j("-----BEGIN RSA ", "PRIVATE KEY-----\nMIIEow\n")),
    miss: j("  tls.crt: ", btoa("-----BEGIN CERTIFICATE-----\nMIIEow\n")),
  },
  "private-key-line": {
    hit: "MIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4",
    value: "MIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4",
    miss: "const data = MIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4",
  },
};

const KEY_LINE = "MIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4";

const diffOf = (...added: string[]) =>
  `diff --git a/src/a.ts b/src/a.ts\n--- a/src/a.ts\n+++ b/src/a.ts\n@@ -1,1 +10,${added.length + 1} @@\n context\n${added.map((l) => `+${l}`).join("\n")}\n`;

describe("secret rules", () => {
  it("has its rules in their order, one case each", () => {
    expect(Object.keys(CASES)).toEqual(NAMED_RULES.map((r) => r.id));
  });

  it.each(NAMED_RULES.map((r) => [r.id, r.name] as const))("%s (%s) finds its value and not its near miss", (id) => {
    const { hit, value, miss } = CASES[id];
    // A key's BEGIN line is a key with material under it.
    const body = SECRET_RULES.find((r) => r.id === id)!.multiLine ? [KEY_LINE] : [];
    const found = scanDiffForSecrets(diffOf(hit, ...body)).findings.filter((f) => f.patternId === id);
    expect(found.map((f) => [f.matchedText, f.lineNumber, f.filePath])).toEqual([[[value, ...body].join("\n"), 11, "src/a.ts"]]);
    expect(scanDiffForSecrets(diffOf(miss)).findings.filter((f) => f.patternId === id)).toEqual([]);
  });
});

describe("scanning", () => {
  const token = j("gh", "p_", alnum36);

  it("reads only added lines, under the new path of a renamed file, and reports two matches of one line twice", () => {
    const diff = [
      "diff --git a/old.ts b/new.ts",
      "similarity index 90%",
      "rename from old.ts",
      "rename to new.ts",
      "--- a/old.ts",
      "+++ b/new.ts",
      "@@ -3,2 +7,3 @@",
      `-const removed = "${token}";`,
      " context line",
      `+const a = "${token}", b = "${token}";`,
      "\\ No newline at end of file",
    ].join("\n");
    const { findings, scannedLineCount } = scanDiffForSecrets(diff);
    expect(scannedLineCount).toBe(1);
    expect(findings.map((f) => [f.filePath, f.lineNumber])).toEqual([
      ["new.ts", 8],
      ["new.ts", 8],
    ]);
    expect(parseAddedLines(diff)[0].content).toBe(`const a = "${token}", b = "${token}";`);
  });

  it("passwords from the environment are not reported, a quoted eight-character value is", () => {
    const lines = ["pwd = $DB_PASSWORD_VALUE", "secret: process.env.SECRET", 'password = "4WhzkhJ0"'];
    expect(scanDiffForSecrets(diffOf(...lines)).findings.map((f) => f.matchedText)).toEqual(["4WhzkhJ0"]);
  });

  it("fingerprints carry the line, so a moved line is a new finding", () => {
    const first = scanDiffForSecrets(diffOf(token)).findings[0];
    const moved = scanDiffForSecrets(diffOf("", token)).findings[0];
    expect(secretFingerprint(first)).toMatch(/^github-pat:src\/a\.ts:11:[0-9a-z]+$/);
    expect(secretFingerprint(moved)).not.toBe(secretFingerprint(first));
  });

  it("masks and redacts", () => {
    expect([maskSecret(""), maskSecret("123456789012"), maskSecret("1234567890123")]).toEqual(["", "****", "1234...23"]);
    const findings = scanDiffForSecrets(diffOf(token, 'password = "abcde"')).findings;
    const diff = `${diffOf(token, 'password = "abcde"')} ${token} on a context line\n`;
    const redacted = redactSecrets(diff, [...findings, { ...findings[0], matchedText: "abcde" }]);
    expect(redacted).not.toContain(token);
    expect(redacted.match(/\[REDACTED-SECRET\]/g)).toHaveLength(2);
    expect(redacted).toContain('password = "abcde"');
  });

  it("a private key is its whole block, to its END line, to the end of its file without one, or within one line", () => {
    const body = ["MIIEowIBAAKCAQEAx1a2b3c4d5e6f7g8h9", "Zm9vYmFyYmF6cXV4cXV1eDEyMzQ1Njc4", "Q=="];
    const begin = j("-----BEGIN RSA ", "PRIVATE KEY-----");
    const block = [begin, ...body, "-----END RSA PRIVATE KEY-----"];
    const withEnd = scanDiffForSecrets(diffOf("before", ...block, "after")).findings;
    expect(withEnd.map((f) => [f.patternId, f.lineNumber, f.endLineNumber])).toEqual([["private-key-rsa", 12, 16]]);
    expect(withEnd[0].matchedText).toBe(block.join("\n"));
    expect(maskSecret(secretValue(withEnd[0]))).toBe("MIIE...==");

    const open = `${diffOf(begin, ...body)}diff --git a/b.ts b/b.ts\n--- a/b.ts\n+++ b/b.ts\n@@ -1 +1 @@\n+next file\n`;
    const [openFinding] = scanDiffForSecrets(open).findings;
    expect(openFinding.matchedText).toBe([begin, ...body].join("\n"));
    const redacted = redactSecrets(open, [openFinding]);
    for (const line of body.slice(0, 2)) expect(redacted).not.toContain(line);
    expect(redacted).toContain("+next file");

    const json = `"private_key": "${begin}\\n${body[0]}\\n-----END RSA PRIVATE KEY-----\\n", "id": 1`;
    expect(redactFoundSecrets(json)).toBe('"private_key": "[REDACTED-SECRET]\\n", "id": 1');
  });

  it("key lines without their BEGIN line are one block: a hunk inside a key file, the lines above a lone END, none of a certificate", () => {
    const full = (seed: string) => `${seed}${"Ab3+".repeat(16)}`.slice(0, 64);
    const body = [full("MIIEa"), full("Zq9Xb"), full("Pl0Ko"), "wuYPtOVbYRzPjLMFOreM=="];
    const hunk = [
      "diff --git a/keys/id_rsa b/keys/id_rsa",
      `@@ -4,5 +4,5 @@ ${full("Hd4rQ")}`,
      ` ${body[0]}`,
      `-${full("OldOn")}`,
      `+${body[3]}`,
      ` ${body[1]}`,
      ` ${body[2]}`,
      " =N/WG",
    ].join("\n");
    const found = scanLines(parseDiffLines(hunk)).map((p) => p.finding);
    const redacted = redactSecrets(hunk, found);
    for (const line of [...body, full("OldOn"), full("Hd4rQ"), "=N/WG"]) expect(redacted).not.toContain(line);
    expect(redacted).toContain("diff --git a/keys/id_rsa b/keys/id_rsa");

    const yaml = ["tls_key: |", `    ${body[1]}`, `    ${body[3]}`, "    -----END EC PRIVATE KEY-----", "port: 8443"];
    const [lone] = scanLines(textLines(yaml.join("\n"))).map((p) => p.finding);
    expect([lone.patternId, lone.lineNumber, lone.endLineNumber]).toEqual(["private-key-line", 2, 4]);
    expect(redactFoundSecrets(yaml.join("\n"))).toBe(["tls_key: |", ...Array(3).fill("    [REDACTED-SECRET]"), "port: 8443"].join("\n"));

    const certificate = ["-----BEGIN CERTIFICATE-----", body[0], body[1], "-----END CERTIFICATE-----"].join("\n");
    expect(scanLines(textLines(certificate))).toEqual([]);
  });

  it("the gate's reading covers removed and context lines and file names, with old-file numbers for removed lines", () => {
    const stripe = j("sk", "_live_", "76a0WKpGc3JyJ18AoXWFIrYj");
    const diff = [`diff --git a/k/${stripe}.txt b/k/${stripe}.txt`, "@@ -4,2 +4,2 @@", `-t = "${token}"`, ` ${token}`, "+x"].join("\n");
    const found = scanLines(parseDiffLines(diff)).map((p) => [p.finding.patternId, p.finding.lineNumber, p.index]);
    expect(found).toEqual([
      ["stripe-secret", 0, 0],
      ["github-pat", 4, 2],
      ["github-pat", 4, 3],
    ]);
  });
});

describe("scanning in slices", () => {
  /** Many new files as git shows them, a token in some and a key block in one. */
  function manyNewFiles(count: number): string {
    const token = j("gh", "p_", alnum36);
    const files: string[] = [];
    for (let i = 0; i < count; i += 1) {
      const body = i % 97 === 0 ? [`+token = ${token}`] : i === 500 ? [j("+-----BEGIN RSA ", "PRIVATE KEY-----"), "+MIIEabc", j("+-----END RSA ", "PRIVATE KEY-----")] : [`+line ${i}`];
      files.push(`diff --git a/f${i}.txt b/f${i}.txt`, "new file mode 100644", "--- /dev/null", `+++ b/f${i}.txt`, `@@ -0,0 +1,${body.length} @@`, ...body);
    }
    return files.join("\n");
  }

  it("finds what the whole scan finds, giving the page turns between its slices", async () => {
    const diff = manyNewFiles(2000);
    const whole = scanDiffForSecrets(diff);
    let clock = 0;
    const now = vi.spyOn(performance, "now").mockImplementation(() => (clock += 1));
    try {
      let turns = 0;
      const ticker = setInterval(() => (turns += 1), 0);
      const sliced = await scanDiffForSecretsInSlices(diff);
      clearInterval(ticker);
      expect(sliced.findings).toEqual(whole.findings);
      expect(sliced.scannedLineCount).toBe(whole.scannedLineCount);
      expect(sliced.findings.some((f) => f.endLineNumber === 3)).toBe(true);
      expect(turns).toBeGreaterThan(1);
    } finally {
      now.mockRestore();
    }
  });

  it("cuts the diff into the lines the whole scan reads, at its ends and blank lines too", async () => {
    const token = j("gh", "p_", alnum36);
    const file = `diff --git a/f.txt b/f.txt\n@@ -0,0 +1,3 @@\n+a = ${token}\n+\n+b`;
    for (const diff of ["", "\n", "\n\n", file, `${file}\n`, `${file}\n\n`, file.replaceAll("\n", "\r\n"), `\n${file}`]) {
      const whole = scanDiffForSecrets(diff);
      const sliced = await scanDiffForSecretsInSlices(diff);
      expect([sliced.findings, sliced.scannedLineCount], JSON.stringify(diff)).toEqual([whole.findings, whole.scannedLineCount]);
    }
  });
});
