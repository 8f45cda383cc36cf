// The secret gate over everything a review would send: the diff, the asset
// sections, the developer notes, the QA context and the ignore rules.
import { parseDiffLines, redactionValues, scanLines, textLines, type ScanLine, type SecretFinding, valueRedactor } from "../../secrets/secretScanner";
import { secretFingerprint } from "../../secrets/findingText";
import type { ReviewedAsset } from "../assets/assetContext";

/** What a review sends besides the profile's instructions. */
export interface ReviewInput {
  diff: string;
  oldRev: string | null;
  newRev: string | null;
  notes?: string;
  /** The user's own ignore rules. */
  ignoreRules?: string[];
  /** The ignore rules of the repository's .quorvane.json. */
  repositoryIgnoreRules?: string[];
  qaContext?: string;
  filePaths: string[];
  assetDiffs: string[];
  /** The changed assets the review read, as the panel names them. */
  assets?: ReviewedAsset[];
}

/** Labels under which findings outside the diff are reported. */
export const GATE_SOURCES = {
  notes: "(notes for reviewer)",
  ignoreRules: "(ignore rules)",
  qaContext: "(QA context)",
  assets: "(Unreal asset changes)",
} as const;

/** Lines shown before and after a finding in the gate's preview of what will be sent. */
export const PREVIEW_CONTEXT_LINES = 2;

/** A finding the gate shows: where it is, and the text that "Redact & Review" would send around it. */
export interface GateFinding {
  finding: SecretFinding;
  /** The lines around the finding as they will be sent, redacted. */
  preview: string[];
  /** The finding is in a file's name, which "Redact & Review" sends as it is: the user did not choose to redact names. */
  nameKept?: boolean;
}

/** A diff's header lines are line 0 of their file: a finding there is in the file's name. */
export const inFileName = (finding: SecretFinding) => finding.lineNumber === 0;

/**
 * The findings whose values "Redact & Review" replaces: all of them, or,
 * unless the user chose to redact file names, all but those in a file's name.
 */
const findingsToRedact = (findings: readonly SecretFinding[], redactFileNames: boolean) =>
  redactFileNames ? findings : findings.filter((finding) => !inFileName(finding));

interface ScannedPart {
  lines: ScanLine[];
  /** The part's text as sent, one entry per scanned line. */
  sent: string[];
}

function diffPart(diff: string): ScannedPart {
  return { lines: parseDiffLines(diff), sent: diff.split("\n") };
}

function textPart(label: string, text: string): ScannedPart {
  return { lines: textLines(text, label), sent: text.split("\n") };
}

/** Everything a review sends besides its fixed instructions, each as the scanner reads it. */
function partsOf(input: ReviewInput): ScannedPart[] {
  const parts = [diffPart(input.diff)];
  if (input.notes) parts.push(textPart(GATE_SOURCES.notes, input.notes));
  const rules = [...(input.ignoreRules ?? []), ...(input.repositoryIgnoreRules ?? [])];
  if (rules.length) parts.push(textPart(GATE_SOURCES.ignoreRules, rules.join("\n")));
  if (input.qaContext) parts.push(textPart(GATE_SOURCES.qaContext, input.qaContext));
  if (input.assetDiffs.length) parts.push(textPart(GATE_SOURCES.assets, input.assetDiffs.join("\n\n")));
  return parts;
}

/** What the gate found: the findings it stops for, and those the user dismissed, which it lets through. */
export interface GateScan {
  findings: GateFinding[];
  dismissed: SecretFinding[];
}

/**
 * Every finding in the assembled review, with a preview of the redacted text
 * around each: every line counts (added, removed, context, file names and
 * headers), and so do notes, rules and assets. Findings whose fingerprint the
 * user dismissed are kept apart.
 */
export function scanReviewInput(input: ReviewInput, dismissedFingerprints: readonly string[], redactFileNames = true): GateScan {
  const all = partsOf(input).flatMap((part) => scanLines(part.lines).map((p) => ({ ...p, part })));
  const isDismissed = (finding: SecretFinding) => dismissedFingerprints.includes(secretFingerprint(finding));
  const placed = all.filter((p) => !isDismissed(p.finding));
  const values = redactionValues(findingsToRedact(placed.map((p) => p.finding), redactFileNames));
  const redact = valueRedactor(values);
  return {
    findings: placed.map(({ finding, index, endIndex, part }) => {
      const preview = part.sent.slice(Math.max(0, index - PREVIEW_CONTEXT_LINES), endIndex + PREVIEW_CONTEXT_LINES + 1).map(redact);
      return nameKeptOf(finding, values) ? { finding, preview, nameKept: true } : { finding, preview };
    }),
    dismissed: all.map((p) => p.finding).filter(isDismissed),
  };
}

/** A finding in a file's name whose value no other finding has redacted: the name goes out as it is. */
const nameKeptOf = (finding: SecretFinding, values: readonly string[]) =>
  inFileName(finding) && redactionValues([finding]).every((value) => !values.includes(value));

/**
 * The same input with every finding's value replaced wherever it occurs, file
 * names included where the user chose to redact them; `keptNames` are the
 * findings in file names sent as they are.
 */
export function redactReviewInput(
  input: ReviewInput,
  findings: readonly SecretFinding[],
  redactFileNames = true,
): { input: ReviewInput; values: string[]; keptNames: SecretFinding[] } {
  const values = redactionValues(findingsToRedact(findings, redactFileNames));
  const redact = valueRedactor(values);
  return {
    values,
    keptNames: findings.filter((finding) => nameKeptOf(finding, values)),
    input: {
      ...input,
      diff: redact(input.diff),
      notes: input.notes === undefined ? undefined : redact(input.notes),
      ignoreRules: input.ignoreRules?.map(redact),
      repositoryIgnoreRules: input.repositoryIgnoreRules?.map(redact),
      qaContext: input.qaContext === undefined ? undefined : redact(input.qaContext),
      filePaths: input.filePaths.map(redact),
      assetDiffs: input.assetDiffs.map(redact),
    },
  };
}
