// The secret gate over everything a review would send: the diff, the asset
// sections, the developer notes, the QA context and the ignore rules.
import { redactionValues, redactValues, scanDiffForSecrets, secretFingerprint, type SecretFinding } from "../secrets/secretScanner";

/** What a review sends besides the profile's instructions. */
export interface ReviewInput {
  diff: string;
  oldRev: string | null;
  newRev: string | null;
  notes?: string;
  ignoreRules?: string[];
  qaContext?: string;
  filePaths: string[];
  assetDiffs: string[];
}

/** Labels under which findings outside the diff are reported. */
export const GATE_SOURCES = {
  notes: "(notes for reviewer)",
  ignoreRules: "(ignore rules)",
  qaContext: "(QA context)",
  assets: "(Unreal asset changes)",
} as const;

/** A text as the added lines of a new file, so the scanner reads it like a change. */
function asAddedFile(label: string, text: string): string {
  const lines = text.split("\n");
  return `diff --git a/${label} b/${label}\n@@ -0,0 +1,${lines.length} @@\n${lines.map((l) => `+${l}`).join("\n")}`;
}

/** Every finding in the assembled review, dismissed fingerprints left out. */
export function scanReviewInput(input: ReviewInput, dismissed: readonly string[]): SecretFinding[] {
  const parts = [input.diff];
  if (input.notes) parts.push(asAddedFile(GATE_SOURCES.notes, input.notes));
  if (input.ignoreRules?.length) parts.push(asAddedFile(GATE_SOURCES.ignoreRules, input.ignoreRules.join("\n")));
  if (input.qaContext) parts.push(asAddedFile(GATE_SOURCES.qaContext, input.qaContext));
  if (input.assetDiffs.length) parts.push(asAddedFile(GATE_SOURCES.assets, input.assetDiffs.join("\n\n")));
  const findings = scanDiffForSecrets(parts.join("\n")).findings;
  return findings.filter((finding) => !dismissed.includes(secretFingerprint(finding)));
}

/** The same input with every finding's value replaced wherever it occurs. */
export function redactReviewInput(input: ReviewInput, findings: readonly SecretFinding[]): { input: ReviewInput; values: string[] } {
  const values = redactionValues(findings);
  const redact = (text: string) => redactValues(text, values);
  return {
    values,
    input: {
      ...input,
      diff: redact(input.diff),
      notes: input.notes === undefined ? undefined : redact(input.notes),
      ignoreRules: input.ignoreRules?.map(redact),
      qaContext: input.qaContext === undefined ? undefined : redact(input.qaContext),
      assetDiffs: input.assetDiffs.map(redact),
    },
  };
}
