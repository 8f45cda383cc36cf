// Finds credentials in text: the added lines of a unified diff for the
// working-tree warning, every line of whatever a review sends for its gate,
// with fingerprints for dismissed findings and redaction of the values before
// anything leaves the machine.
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

/** Reads a unified diff line by line, keeping each added line with its file and new-file line number. */
function addedLineReader(added: AddedLine[]): (line: string) => void {
  let filePath = "";
  let lineNumber = 0;
  return (line) => {
    if (line.startsWith("diff --git a/")) {
      const rest = line.slice("diff --git a/".length);
      const split = rest.indexOf(" b/");
      filePath = split >= 0 ? rest.slice(0, split) : rest;
      lineNumber = 0;
      return;
    }
    if (line.startsWith("@@ -")) {
      const header = HUNK_HEADER.exec(line);
      if (header) {
        lineNumber = Number(header[1]);
        return;
      }
    }
    if (SKIPPED_HEADERS.some((prefix) => line.startsWith(prefix))) {
      // The new side's header names the file after a rename or copy.
      if (line.startsWith("+++ b/")) filePath = line.slice("+++ b/".length);
      else if (line.startsWith('+++ "b/') && line.endsWith('"')) filePath = line.slice('+++ "b/'.length, -1);
      return;
    }
    const first = line.charCodeAt(0);
    if (first === 43 /* + */) {
      added.push({ filePath, lineNumber, content: line.slice(1) });
      lineNumber += 1;
    } else if (first !== 45 /* - */ && first !== 92 /* \ */) {
      lineNumber += 1;
    }
  };
}

/** The added lines of a unified diff with their file and new-file line number. */
export function parseAddedLines(diff: string): AddedLine[] {
  const added: AddedLine[] = [];
  const read = addedLineReader(added);
  for (const line of diff.split("\n")) read(line);
  return added;
}

function mayMatch(rule: SecretRule, line: string, lower: () => string): boolean {
  if (rule.hints.length === 0) return true;
  const text = rule.caseInsensitive ? lower() : line;
  for (const hint of rule.hints) if (text.includes(hint)) return true;
  return false;
}

/** One line a scan reads: its file, its line number and its text. */
export type ScanLine = AddedLine;

/** A finding with the index of its first and last line among the scanned lines. */
export interface PlacedFinding {
  finding: SecretFinding;
  index: number;
  endIndex: number;
}

/** The line that closes a key block: a PEM or PGP END line, an SSH2 END line, a PuTTY file's MAC. */
const KEY_END = /-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----|---- END SSH2 [A-Z ]*PRIVATE KEY ----|Private-MAC: [0-9a-f]+/i;
/** The BEGIN line of a block that is not secret (a certificate, a public key). */
const PUBLIC_BEGIN = /-----BEGIN (?![A-Z0-9 ]*PRIVATE)[A-Z0-9 ]+-----/i;
const PUBLIC_END = /-----END (?![A-Z0-9 ]*PRIVATE)[A-Z0-9 ]+-----/i;
/** A line a key block's body can hold: key material, an armour checksum, a header, or nothing. */
const KEY_BODY_LINE =
  /^\s*(?:["']?(?=[A-Za-z0-9+/=]*[0-9+/=])[A-Za-z0-9+/=]{4,}["']?,?|(?:Proc-Type|DEK-Info|Version|Comment|Hash|Charset): .*)?\s*$/;
/** How far back from a lone END line the scan looks for the body it closes. */
const MAX_KEY_BODY_LINES = 400;

/** The index of the line that ends a key block begun at `start`: its END line, else the file's last line. */
function keyBlockEnd(lines: readonly ScanLine[], start: number): number {
  let end = start;
  for (let i = start + 1; i < lines.length && lines[i].filePath === lines[start].filePath; i += 1) {
    end = i;
    if (KEY_END.test(lines[i].content)) break;
  }
  return end;
}

/** What a scan knows about the lines before the one it reads. */
interface ScanState {
  /** Lines up to this index lie in a key block already reported. */
  coveredUntil: number;
  /** The scan is inside a certificate or public key block. */
  insidePublicBlock: boolean;
}

const PRIVATE_KEY_LINE = "private-key-line";

/** What a finding that covers the lines from `start` to `end` holds of them. */
function lineSpan(
  lines: readonly ScanLine[],
  start: number,
  end: number,
): Pick<SecretFinding, "matchedText" | "lineNumber" | "lineContent" | "endLineNumber"> {
  const span = {
    matchedText: lines
      .slice(start, end + 1)
      .map((l) => l.content)
      .join("\n"),
    lineNumber: lines[start].lineNumber,
    lineContent: lines[start].content,
  };
  return end > start ? { ...span, endLineNumber: lines[end].lineNumber } : span;
}

/**
 * A key's END line whose BEGIN line the scan never saw (a diff's hunk, a
 * slice of a file): the body lines above it are the secret, reported as one block.
 */
function reportLoneKeyEnd(lines: readonly ScanLine[], index: number, placed: PlacedFinding[], state: ScanState): void {
  let start = index;
  const limit = Math.max(state.coveredUntil + 1, index - MAX_KEY_BODY_LINES, 0);
  while (start - 1 >= limit && lines[start - 1].filePath === lines[index].filePath && KEY_BODY_LINE.test(lines[start - 1].content))
    start -= 1;
  while (start < index && lines[start].content.trim() === "") start += 1;
  // The single-line findings of the body are now part of the block.
  while (placed.length > 0 && placed[placed.length - 1].finding.patternId === PRIVATE_KEY_LINE && placed[placed.length - 1].index >= start)
    placed.pop();
  const rule = SECRET_RULES.find((r) => r.id === PRIVATE_KEY_LINE)!;
  const finding: SecretFinding = {
    patternId: rule.id,
    patternName: rule.name,
    filePath: lines[start].filePath,
    ...lineSpan(lines, start, index),
  };
  placed.push({ finding, index: start, endIndex: index });
  state.coveredUntil = index;
}

function scanOne(lines: readonly ScanLine[], index: number, placed: PlacedFinding[], state: ScanState): void {
  const scanned = lines[index];
  const line = scanned.content;
  const covered = index <= state.coveredUntil;
  if (!covered && PUBLIC_BEGIN.test(line)) state.insidePublicBlock = true;
  let lowered: string | undefined;
  const lower = () => (lowered ??= line.toLowerCase());
  let foundBlock = false;
  for (const rule of SECRET_RULES) {
    // A key block's body is reported with the block, and a certificate's body is not secret.
    if (rule.id === PRIVATE_KEY_LINE && (covered || state.insidePublicBlock)) continue;
    if (!mayMatch(rule, line, lower)) continue;
    const regex = rule.regex;
    regex.lastIndex = 0;
    for (let match = regex.exec(line); match; match = regex.exec(line)) {
      if (match[0].length === 0) regex.lastIndex += 1;
      if (rule.accept && !rule.accept(match[0])) continue;
      const captured = match.slice(1).find((group) => group !== undefined);
      let matchedText = captured ?? match[0];
      let endIndex = index;
      // A key is the whole block, not its first line: everything up to its END line is the secret.
      if (rule.multiLine) {
        foundBlock = true;
        const rest = line.slice(match.index);
        const end = KEY_END.exec(rest);
        if (end) {
          // A key written on one line, as in a JSON file with "\n" escapes.
          matchedText = rest.slice(0, end.index + end[0].length);
        } else {
          endIndex = keyBlockEnd(lines, index);
          matchedText = [rest, ...lines.slice(index + 1, endIndex + 1).map((l) => l.content)].join("\n");
          state.coveredUntil = Math.max(state.coveredUntil, endIndex);
        }
      }
      const finding: SecretFinding = {
        patternId: rule.id,
        patternName: rule.name,
        matchedText,
        lineNumber: scanned.lineNumber,
        filePath: scanned.filePath,
        lineContent: line,
      };
      if (endIndex > index) finding.endLineNumber = lines[endIndex].lineNumber;
      placed.push({ finding, index, endIndex });
    }
  }
  if (!covered && !foundBlock && !state.insidePublicBlock && KEY_END.test(line)) reportLoneKeyEnd(lines, index, placed, state);
  if (state.insidePublicBlock && PUBLIC_END.test(line)) state.insidePublicBlock = false;
  if (index + 1 < lines.length && lines[index + 1].filePath !== scanned.filePath) state.insidePublicBlock = false;
}

const freshState = (): ScanState => ({ coveredUntil: -1, insidePublicBlock: false });

const isKeyMaterialNeighbour = (line: ScanLine | undefined, filePath: string) =>
  line !== undefined && line.filePath === filePath && line.content.trim() !== "" && KEY_BODY_LINE.test(line.content);

/**
 * Lines of key material seen without their BEGIN line (a hunk in the middle of
 * a key file) come in runs: the run's shorter lines (a changed line, the last
 * line, an armour checksum) are key material too, so a run with a full-width
 * line is reported as one block.
 */
function mergeKeyLineRuns(lines: readonly ScanLine[], placed: PlacedFinding[]): PlacedFinding[] {
  const covered = new Set<number>();
  for (const p of placed) if (p.endIndex > p.index) for (let i = p.index; i <= p.endIndex; i += 1) covered.add(i);
  const out: PlacedFinding[] = [];
  let absorbedUntil = -1;
  for (const p of placed) {
    if (p.finding.patternId !== PRIVATE_KEY_LINE || p.endIndex > p.index) {
      out.push(p);
      continue;
    }
    if (p.index <= absorbedUntil) continue;
    const filePath = lines[p.index].filePath;
    let start = p.index;
    let end = p.index;
    while (start - 1 > absorbedUntil && !covered.has(start - 1) && isKeyMaterialNeighbour(lines[start - 1], filePath)) start -= 1;
    while (!covered.has(end + 1) && isKeyMaterialNeighbour(lines[end + 1], filePath)) end += 1;
    absorbedUntil = end;
    if (start === end) {
      out.push(p);
      continue;
    }
    const finding: SecretFinding = { ...p.finding, ...lineSpan(lines, start, end) };
    out.push({ finding, index: start, endIndex: end });
  }
  return out;
}

/** Every match of every rule on the given lines, in line order and then rule order, with where each lies. */
export function scanLines(lines: readonly ScanLine[]): PlacedFinding[] {
  const placed: PlacedFinding[] = [];
  const state = freshState();
  for (let i = 0; i < lines.length; i += 1) scanOne(lines, i, placed, state);
  return mergeKeyLineRuns(lines, placed);
}

/** Every match of every rule on every added line, in line order and then rule order. */
export function scanDiffForSecrets(diff: string): SecretScanResult {
  const started = performance.now();
  const lines = parseAddedLines(diff);
  const findings = scanLines(lines).map((p) => p.finding);
  return { findings, scannedLineCount: lines.length, scanDurationMs: performance.now() - started };
}

/** How long one slice of a sliced scan may run before the page gets its turn. */
const SLICE_MS = 8;
/** Lines read between two looks at the clock. */
const LINES_PER_CHECK = 64;

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * The same findings as scanDiffForSecrets, found in slices of a few
 * milliseconds: the page draws and answers between them, however large the
 * diff (thousands of new files).
 */
export async function scanDiffForSecretsInSlices(diff: string): Promise<SecretScanResult> {
  const started = performance.now();
  let sliceStart = started;
  const yieldIfDue = async (count: number) => {
    if (count % LINES_PER_CHECK !== 0 || performance.now() - sliceStart < SLICE_MS) return;
    await nextTurn();
    sliceStart = performance.now();
  };
  const diffLines = diff.split("\n");
  const lines: AddedLine[] = [];
  const read = addedLineReader(lines);
  for (let i = 0; i < diffLines.length; i += 1) {
    read(diffLines[i]);
    await yieldIfDue(i + 1);
  }
  const placed: PlacedFinding[] = [];
  const state = freshState();
  for (let i = 0; i < lines.length; i += 1) {
    scanOne(lines, i, placed, state);
    await yieldIfDue(i + 1);
  }
  const findings = mergeKeyLineRuns(lines, placed).map((p) => p.finding);
  return { findings, scannedLineCount: lines.length, scanDurationMs: performance.now() - started };
}

/**
 * Every line of a unified diff as the scanner reads it: file headers and hunk
 * headers whole (a file name can hold a key), added, removed and context lines
 * without their mark. Removed lines carry their old-file line number.
 */
export function parseDiffLines(diff: string): ScanLine[] {
  const lines: ScanLine[] = [];
  let filePath = "";
  let oldLine = 0;
  let newLine = 0;
  for (const line of diff.split("\n")) {
    if (line.startsWith("diff --git a/")) {
      const rest = line.slice("diff --git a/".length);
      const split = rest.indexOf(" b/");
      filePath = split >= 0 ? rest.slice(0, split) : rest;
      oldLine = newLine = 0;
      lines.push({ filePath, lineNumber: 0, content: line });
      continue;
    }
    const header = line.startsWith("@@ -") ? /^@@ -(\d+)(?:,\d+)? \+(\d+)(?:,\d+)? @@/.exec(line) : null;
    if (header) {
      oldLine = Number(header[1]);
      newLine = Number(header[2]);
      lines.push({ filePath, lineNumber: newLine, content: line });
      continue;
    }
    if (SKIPPED_HEADERS.some((prefix) => line.startsWith(prefix))) {
      if (line.startsWith("+++ b/")) filePath = line.slice("+++ b/".length);
      else if (line.startsWith('+++ "b/') && line.endsWith('"')) filePath = line.slice('+++ "b/'.length, -1);
      lines.push({ filePath, lineNumber: 0, content: line });
      continue;
    }
    const first = line.charCodeAt(0);
    if (first === 43 /* + */) {
      lines.push({ filePath, lineNumber: newLine, content: line.slice(1) });
      newLine += 1;
    } else if (first === 45 /* - */) {
      lines.push({ filePath, lineNumber: oldLine, content: line.slice(1) });
      oldLine += 1;
    } else if (first === 32 /* space */) {
      lines.push({ filePath, lineNumber: newLine, content: line.slice(1) });
      oldLine += 1;
      newLine += 1;
    } else {
      // "index …", "rename from …", "Binary files … differ", "\ No newline at end of file", plain text.
      lines.push({ filePath, lineNumber: newLine, content: line });
    }
  }
  return lines;
}

/** The lines of a text that is not a diff (a tool result, a note), numbered from 1. */
export function textLines(text: string, filePath = ""): ScanLine[] {
  return text.split("\n").map((content, i) => ({ filePath, lineNumber: i + 1, content }));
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

const KEY_FRAME = /^(?:-----(?:BEGIN|END) [A-Z0-9 ]+-----|[A-Za-z-]+: .*)$/;

/**
 * The secret itself for showing its mask: a key block's body without its BEGIN
 * and END lines and headers, else the matched value.
 */
export function secretValue(finding: SecretFinding): string {
  if (!finding.matchedText.includes("\n")) return finding.matchedText;
  const body = finding.matchedText
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "" && !KEY_FRAME.test(line));
  return body.join("") || finding.matchedText.split("\n")[0];
}

/** The shortest line of a key block that redaction replaces: an armour checksum ("=" and four characters) counts. */
const MIN_BLOCK_LINE_LENGTH = 4;

/** The texts that stand for a value wherever it appears: a block value stands line by line. */
function valuePieces(value: string): string[] {
  if (!value.includes("\n")) return value.length >= MIN_REDACTED_LENGTH ? [value] : [];
  return value
    .split("\n")
    .map((line) => line.trim().replace(/^["']|["'],?$/g, ""))
    .filter((line) => line.length >= MIN_BLOCK_LINE_LENGTH && /[A-Za-z0-9]/.test(line));
}

/** The distinct values that redaction replaces, in order of first appearance; a key block gives each of its lines. */
export function redactionValues(findings: readonly SecretFinding[]): string[] {
  const values: string[] = [];
  for (const finding of findings)
    for (const value of valuePieces(finding.matchedText)) if (!values.includes(value)) values.push(value);
  return values;
}

/** Replaces every occurrence of each value anywhere in the text, longest first so no part of one is left. */
export function redactValues(text: string, values: readonly string[]): string {
  let out = text;
  const ordered = [...values].sort((a, b) => b.length - a.length);
  for (const value of ordered) if (value.length > 0) out = out.split(value).join(REDACTED_SECRET);
  return out;
}

/** The diff with every finding's value replaced, on added, removed and context lines alike. */
export function redactSecrets(diff: string, findings: readonly SecretFinding[]): string {
  return redactValues(diff, redactionValues(findings));
}

/**
 * A text from outside the diff (a tool result, a chat message) with everything
 * the scanner finds in it redacted, and the given known values too.
 */
export function redactFoundSecrets(text: string, known: readonly string[] = []): string {
  const found = scanLines(textLines(text)).map((p) => p.finding);
  const values = redactionValues(found);
  for (const value of known) if (!values.includes(value)) values.push(value);
  return redactValues(text, values);
}
