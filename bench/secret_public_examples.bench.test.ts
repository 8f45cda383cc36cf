// The scanner over gitleaks' public true and false examples, read from a
// checkout of github.com/gitleaks/gitleaks that GITLEAKS_CHECKOUT names (the
// examples stay there; tools/gitleaks_examples.mjs reads them): the share of
// realistic true examples found, the share of false examples flagged, and
// every miss and false alarm with the rule that made it.
//
//   GITLEAKS_CHECKOUT=<checkout> npx vitest run --config bench/vitest.config.ts bench/secret_public_examples.bench.test.ts
import { execFileSync } from "node:child_process";
import { expect, it } from "vitest";
import { CREDENTIAL_KINDS, NAMED_KINDS } from "../ui/secrets/rules";
import { scanLines, textLines } from "../ui/secrets/secretScanner";

interface Example {
  rule: string;
  sort: "true" | "false";
  text: string;
  path?: string;
}

const checkout = process.env.GITLEAKS_CHECKOUT;

/**
 * Why a true example is no realistic one, or null: its value is a
 * documentation's sample, it names an identifier rather than a secret, or it
 * stands for a binary file the scanner does not read as text.
 */
function unrealistic(example: Example): string | null {
  if (example.text.trim() === "") return "a binary file";
  if (/([A-Za-z0-9])\1{5,}/.test(example.text)) return "a sample of one character typed over";
  if (/EXAMPLE/.test(example.text)) return "a sample marked EXAMPLE";
  if (/12345678/.test(example.text) && /ABCD/i.test(example.text)) return "a counting sample (12345678, ABCD)";
  if (/-(?:client-id|access-id)$|^gcp-service-account$/.test(example.rule)) return "an identifier or a file's marker, no secret";
  return null;
}

/** The rules that find a value by the credential's name it is bound to. */
const BINDING_RULES = new Set([
  ...CREDENTIAL_KINDS.map((kind) => kind.rule.id),
  ...NAMED_KINDS.filter((kind) => kind.rule.broad && kind.rule.id !== "aws-secret-key").map((kind) => kind.rule.id),
]);
/** The rules that find a value by its look alone. */
const LOOK_RULES = new Set(["high-entropy-token", "aws-secret-key", "base64-user-password", "base64-key-container"]);

/** What kind of finding a false alarm is: by a credential's name, by a value's look alone, or by a kind's own shape. */
function alarmClass(ids: readonly string[]): string {
  if (ids.every((id) => BINDING_RULES.has(id) || id.endsWith("-credential"))) return "bound to a credential's name";
  if (ids.every((id) => LOOK_RULES.has(id))) return "a generated value with no name";
  return "a kind's own shape";
}

const percent = (part: number, whole: number) => `${((100 * part) / whole).toFixed(1)} %`;

it.skipIf(!checkout)("finds gitleaks' realistic true examples and leaves its false examples alone", () => {
  const json = execFileSync(process.execPath, ["tools/gitleaks_examples.mjs", checkout!], { encoding: "utf8", maxBuffer: 64 * 1024 * 1024 });
  const examples = JSON.parse(json) as Example[];
  const found = (e: Example) => scanLines(textLines(e.text, e.path ?? "")).map((p) => p.finding);
  const trues = examples.filter((e) => e.sort === "true");
  const realistic = trues.filter((e) => unrealistic(e) === null);
  const missed = realistic.filter((e) => found(e).length === 0);
  // A false example that is a true example's text in a file of another name is false only for a rule bound to file names:
  // the gate reads every file, so it is a secret there too, and is counted apart.
  const trueTexts = new Set(trues.map((e) => `${e.rule}\0${e.text}`));
  const onlyByFileName = examples.filter((e) => e.sort === "false" && trueTexts.has(`${e.rule}\0${e.text}`));
  const falses = examples.filter((e) => e.sort === "false" && !trueTexts.has(`${e.rule}\0${e.text}`));
  const alarms = falses.map((e) => ({ e, findings: found(e) })).filter((a) => a.findings.length > 0);
  const byClass = new Map<string, number>();
  for (const a of alarms) {
    const c = alarmClass(a.findings.map((f) => f.patternId));
    byClass.set(c, (byClass.get(c) ?? 0) + 1);
  }
  const skipped = new Map<string, number>();
  for (const e of trues) {
    const why = unrealistic(e);
    if (why !== null) skipped.set(why, (skipped.get(why) ?? 0) + 1);
  }
  console.log(
    [
      `true examples: ${trues.length}, realistic ${realistic.length}; found ${realistic.length - missed.length}: recall ${percent(realistic.length - missed.length, realistic.length)}`,
      `  all true examples: ${percent(trues.filter((e) => found(e).length > 0).length, trues.length)}`,
      ...[...skipped].map(([why, n]) => `  not realistic, ${why}: ${n}`),
      ...missed.map((e) => `  missed (${e.rule}): ${JSON.stringify(e.text).slice(0, 160)}`),
      `false examples only by their file's name, counted apart: ${onlyByFileName.length}, flagged ${onlyByFileName.filter((e) => found(e).length > 0).length}`,
      `false examples: ${falses.length}; flagged ${alarms.length}: ${percent(alarms.length, falses.length)}`,
      ...[...byClass].map(([c, n]) => `  ${c}: ${n} (${percent(n, falses.length)})`),
      ...alarms.map((a) => `  flagged (${a.e.rule}) as ${a.findings.map((f) => `${f.patternId}=${f.matchedText.slice(0, 40)}`).join(", ")}: ${JSON.stringify(a.e.text).slice(0, 120)}`),
    ].join("\n"),
  );
  expect(realistic.length).toBeGreaterThan(0);
});
