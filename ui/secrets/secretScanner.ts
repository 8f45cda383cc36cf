// Finds credentials that a change would add: a pure pass over the added lines
// of a unified diff, with fingerprints for dismissed findings and redaction of
// the values before anything leaves the machine.
import type { SecretFinding, SecretScanResult } from "./secretScan";
import { SECRET_RULES, type SecretRule } from "./secretRules";

export type { SecretFinding, SecretScanResult };

export const REDACTED_SECRET = "[REDACTED-SECRET]";
/** Values shorter than this are left in place by redaction. */
const MIN_REDACTED_LENGTH = 6;

export interface AddedLine {
  filePath: string;
  lineNumber: number;
  content: string;
}

const HUNK_HEADER = /^@@ -\d+(?:,\d+)? \+(\d+)(?:,\d+)? @@/;
const SKIPPED_HEADERS = ["+++ b/", '+++ "b/', "+++ /dev/null", "--- a/", '--- "a/', "--- /dev/null"];

/** The added lines of a unified diff with their file and new-file line number. */
export function parseAddedLines(diff: string): AddedLine[] {
  const added: AddedLine[] = [];
  let filePath = "";
  let lineNumber = 0;
  for (const line of diff.split("\n")) {
    if (line.startsWith("diff --git a/")) {
      const rest = line.slice("diff --git a/".length);
      const split = rest.indexOf(" b/");
      filePath = split >= 0 ? rest.slice(0, split) : rest;
      lineNumber = 0;
      continue;
    }
    if (line.startsWith("@@ -")) {
      const header = HUNK_HEADER.exec(line);
      if (header) {
        lineNumber = Number(header[1]);
        continue;
      }
    }
    if (SKIPPED_HEADERS.some((prefix) => line.startsWith(prefix))) {
      // The new side's header names the file after a rename or copy.
      if (line.startsWith("+++ b/")) filePath = line.slice("+++ b/".length);
      else if (line.startsWith('+++ "b/') && line.endsWith('"')) filePath = line.slice('+++ "b/'.length, -1);
      continue;
    }
    const first = line.charCodeAt(0);
    if (first === 43 /* + */) {
      added.push({ filePath, lineNumber, content: line.slice(1) });
      lineNumber += 1;
    } else if (first === 45 /* - */ || first === 92 /* \ */) {
      continue;
    } else {
      lineNumber += 1;
    }
  }
  return added;
}

function mayMatch(rule: SecretRule, line: string, lower: () => string): boolean {
  if (rule.hints.length === 0) return true;
  const text = rule.caseInsensitive ? lower() : line;
  for (const hint of rule.hints) if (text.includes(hint)) return true;
  return false;
}

function scanLine(added: AddedLine, findings: SecretFinding[]): void {
  const line = added.content;
  let lowered: string | undefined;
  const lower = () => (lowered ??= line.toLowerCase());
  for (const rule of SECRET_RULES) {
    if (!mayMatch(rule, line, lower)) continue;
    const regex = rule.regex;
    regex.lastIndex = 0;
    for (let match = regex.exec(line); match; match = regex.exec(line)) {
      if (match[0].length === 0) regex.lastIndex += 1;
      if (rule.accept && !rule.accept(match[0])) continue;
      const captured = match.slice(1).find((group) => group !== undefined);
      findings.push({
        patternId: rule.id,
        patternName: rule.name,
        matchedText: captured ?? match[0],
        lineNumber: added.lineNumber,
        filePath: added.filePath,
        lineContent: line,
      });
    }
  }
}

/** Every match of every rule on every added line, in line order and then rule order. */
export function scanDiffForSecrets(diff: string): SecretScanResult {
  const started = performance.now();
  const lines = parseAddedLines(diff);
  const findings: SecretFinding[] = [];
  for (const added of lines) scanLine(added, findings);
  return { findings, scannedLineCount: lines.length, scanDurationMs: performance.now() - started };
}

/** djb2 over UTF-16 units, modulo 2^32, in lower-case base 36. */
export function djb2Base36(text: string): string {
  let h = 5381;
  for (let i = 0; i < text.length; i += 1) h = (Math.imul(h, 33) + text.charCodeAt(i)) >>> 0;
  return h.toString(36);
}

/** Identifies one finding across scans; a line that moves is a new finding. */
export function secretFingerprint(finding: SecretFinding): string {
  return `${finding.patternId}:${finding.filePath}:${finding.lineNumber}:${djb2Base36(finding.matchedText)}`;
}

export function maskSecret(value: string): string {
  if (value.length === 0) return "";
  if (value.length <= 12) return "****";
  return `${value.slice(0, 4)}...${value.slice(-2)}`;
}

/** The distinct values that redaction replaces, in order of first appearance. */
export function redactionValues(findings: readonly SecretFinding[]): string[] {
  const values: string[] = [];
  for (const finding of findings) {
    const value = finding.matchedText;
    if (value.length >= MIN_REDACTED_LENGTH && !values.includes(value)) values.push(value);
  }
  return values;
}

/** Replaces every occurrence of each value anywhere in the text. */
export function redactValues(text: string, values: readonly string[]): string {
  let out = text;
  for (const value of values) out = out.split(value).join(REDACTED_SECRET);
  return out;
}

/** The diff with every finding's value replaced, on added, removed and context lines alike. */
export function redactSecrets(diff: string, findings: readonly SecretFinding[]): string {
  return redactValues(diff, redactionValues(findings));
}
