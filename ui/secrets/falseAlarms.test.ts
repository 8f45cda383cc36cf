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
