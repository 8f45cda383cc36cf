// A history's diff holds paths, URLs, pointers, prose and identifiers that
// look like secrets to a careless scan. Over a real C project's last 1,500
// commits (13.3 MB) the gate found none; this diff is generated after the
// shapes that history held, so that the suite runs offline.
import { describe, expect, it } from "vitest";
import { parseDiffLines, scanLines, textLines } from "./secretScanner";
import { historyLikeDiff } from "./testing/historyLikeDiff";

/** The most false alarms a megabyte of ordinary history may give. */
const MAX_PER_MB = 2;

describe("false alarms over an ordinary history", () => {
  it("a diff of paths, URLs, C, prose and API fixtures gives at most two findings a megabyte", () => {
    const diff = historyLikeDiff(2_000_000, 7);
    const findings = scanLines(parseDiffLines(diff)).map((p) => `${p.finding.patternId}: ${p.finding.matchedText} | ${p.finding.lineContent}`);
    const megabytes = diff.length / 1_000_000;
    expect(findings.length / megabytes, findings.slice(0, 10).join("\n")).toBeLessThanOrEqual(MAX_PER_MB);
  });
});

describe("formats that hold no secret in the clear", () => {
  const hex = (n: number, seed: number) => Array.from({ length: n }, (_, i) => "0123456789abcdef"[(i * 7 + seed * 13 + ((i * i) % 11)) % 16]).join("");
  const sourceMap = btoa(JSON.stringify({ version: 3, file: "app.js", sources: ["app.ts"], mappings: "AAAA,SAASA,KAAKA" }));
  it.each([
    ["an Ansible Vault value", `db_password: !vault |\n  $ANSIBLE_VAULT;1.1;AES256\n  ${hex(80, 1)}\n  ${hex(80, 2)}\n  ${hex(40, 3)}`],
    ["a SOPS file", `password: ENC[AES256_GCM,data:${btoa("x".repeat(12))},iv:${btoa("y".repeat(24))},tag:${btoa("z".repeat(12))},type:str]`],
    ["a source map's inline data URI", `//# sourceMappingURL=data:application/json;charset=utf-8;base64,${sourceMap}`],
    ["an Azure Key Vault reference", `"DbPassword": "@Microsoft.KeyVault(SecretUri=https://acme.vault.azure.net/secrets/db-password/)"`],
    ["vendor shapes filled with placeholders", `export GITHUB_TOKEN=ghp_${"x".repeat(36)}\naws_access_key_id = AKIA${"X".repeat(16)}`],
    ["a curl placeholder", "curl -u <user:password> https://api.example.com"],
    ["a masked header", "Authorization: Token **********"],
  ])("%s", (_form, text) => {
    expect(scanLines(textLines(text)).map((p) => `${p.finding.patternId}: ${p.finding.matchedText}`)).toEqual([]);
  });
});

describe("samples and look-alikes, whatever rule would find them", () => {
  const run = (alphabet: string, n: number, seed: number) => Array.from({ length: n }, (_, i) => alphabet[(i * 31 + seed * 17 + ((i * i * 7) % 13)) % alphabet.length]).join("");
  const AN = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  it.each([
    ["AWS's documented key id", "aws_access_key: AK" + "IAIOSFODNN7EXAMPLE"],
    ["a key the Firebase SDK publishes", "apiKey: AI" + "zaSyAnLA7NfeLquW1tJFpx_eQCxoX-oo6YyIs"],
    ["a token shown cut short", "export OP_SERVICE_ACCOUNT_TOKEN=ops" + "_eyJzaWduSW5BZGRyZXNzIjoiaHR0cHM6..."],
    ["an excerpt of a blob", "...6wqX6fNUXA/rYqRvfQ+EZAKGqQRiRyqAFRQshGPWOIAwNWGORfKHSBnVNFtVmWYoW6PH23lkqbbDWep95C/3VmWq/edti6..."],
    ["a token whose rest is masked", '"token4": "xo' + 'xp-572370529330-573807301142-572331691188-####################"'],
    ["a token typed by holding keys", "sg" + "p_5555555dAAAAA7777777CcccCFaaaaaaaaaaaaaa"],
    ["a made-up token in words", "xo" + "xe.xoxp-1-SlackAppConfigurationAccessTokenHere"],
    ["a redacted value", "fn::secret: ops" + "_eyJzaWduSW5B..[Redacted]"],
    ["a Terraform reference", "administrator_login_password = var.db_password"],
    ["a template's expression in braces", 'curl -H "Authorization: basic {base64(email:password)}" http://localhost:8080/api/token'],
    ["a vendor's name across two words", "ReactNativeCameraKit: f15a5a04b0f6dc6073e6db0296e6ef2d8b8d2522"],
    ["a page's id in a URL's path", "https://acme.notion.site/Release-Notes-1bc826ecc0994dd8915be97fc3489cde?pvs=74"],
    ["a form's anti-forgery token", `<input type="hidden" name="authenticity_token" value="${run(AN, 4, 3)}-${run(AN, 3, 4)}_${run(AN, 80, 5)}" />`],
    ["SOPS ciphertext's nonce and tag", "  - name: ENC[AES256_GCM,data:W3PiZ6lD6bpfAdI=,iv:2qF98ZkchgfWF4tZo8fok6zY0ZLNRV3wFpl8n2iyC7I=,tag:FzoL+CZHkLEqfWKniRApBA==,type:str]"],
    ["a password in prose", "Each user picks a password combination."],
    ["a lookup's key naming a stored secret", "        key: my-secrets-manager-secret"],
    ["a version under a name that only may name a credential", "event-bus-message-api:rc0.15.0_20231217_1420-SNAPSHOT'"],
  ])("%s", (_form, text) => {
    expect(scanLines(textLines(text)).map((p) => `${p.finding.patternId}: ${p.finding.matchedText}`)).toEqual([]);
  });

  it.each([
    ["a real-shaped key of the same vendor", "apiKey: AI" + "za" + run(AN.slice(0, 62), 35, 9)],
    ["a password of symbols ending in dots", "DB_PASSWORD=x7!k%qZ2..."],
    ["a password that ends in a mask-like run", "password = 'Tr0ub4dor&3####'"],
    ["a random value under a name that only may name a credential", `session_signature: ${run(AN, 32, 5)}`],
    ["a random key under a two-character folder", "keys/ab/Zk2q9VrX1n8tA2LmP4wQ7sYc3Hd6Jf0GxY5uB"],
  ])("%s is still found", (_form, text) => {
    expect(scanLines(textLines(text)).length, text).toBeGreaterThan(0);
  });
});
