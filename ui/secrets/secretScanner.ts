// Finds credentials in text: the added lines of a unified diff for the
// working-tree warning, every line of whatever a review sends for its gate,
// with fingerprints for dismissed findings and redaction of the values before
// anything leaves the machine.
import type { SecretFinding, SecretScanResult } from "./secretScan";
import { blockLineText, blockMaterialOf, isBlankKeyLine, isBlockBodyLine, isKeyBodyLine, KEY_END, keyMaterialOf, PUBLIC_BEGIN, PUBLIC_END, readAfterBegin } from "./keyMaterial";
import { literalSet } from "./literalSet";
import { SECRET_RULES } from "./secretRules";
import { scanDecodedTextWith } from "./secretShapes";
import { isSampleValue } from "./sampleValue";
import { nameStrength } from "./credentialBinding";
import { blockAfter, blockValueLine, type BlockValue } from "./blockValue";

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

/** One line a scan reads: its file, its line number and its text; `fileHeader` for a diff's file header lines. */
export type ScanLine = AddedLine & { fileHeader?: boolean };

/** A finding with the index of its first and last line among the scanned lines. */
export interface PlacedFinding {
  finding: SecretFinding;
  index: number;
  endIndex: number;
}

/** Every rule's hints, lower-cased and numbered, found on a line in one pass. */
const HINT_TEXTS: string[] = [];
/** For each hint, the rules it opens. */
const HINT_RULES: number[][] = [];
const UNHINTED_RULES: number[] = [];
SECRET_RULES.forEach((rule, r) => {
  if (rule.hints.length === 0) UNHINTED_RULES.push(r);
  for (const hint of rule.hints) {
    const text = hint.toLowerCase();
    let id = HINT_TEXTS.indexOf(text);
    if (id < 0) {
      id = HINT_TEXTS.push(text) - 1;
      HINT_RULES.push([]);
    }
    if (!HINT_RULES[id].includes(r)) HINT_RULES[id].push(r);
  }
});
const HINTS = literalSet(HINT_TEXTS, true);
const mayMatch = new Uint8Array(SECRET_RULES.length);

/** Marks in `mayMatch` the rules that may match a line: those without hints, and those with a hint on it. */
function markRulesFor(line: string): void {
  mayMatch.fill(0);
  for (const r of UNHINTED_RULES) mayMatch[r] = 1;
  HINTS.forEachHit(line, (_end, id) => {
    for (const r of HINT_RULES[id]) mayMatch[r] = 1;
  });
}

/** A line of one word, lower case or capitalised. */
const WORD_LINE = /^\s*[A-Z]?[a-z]+\s*$/;

/** How far back from a lone END line the scan looks for the body it closes. */
const MAX_KEY_BODY_LINES = 400;

/**
 * The index of the last line of a key block begun at `start`: its END line,
 * else the last line of key material before the first line that is none.
 * -1 when no key material follows: the BEGIN line is a text a program uses.
 */
function keyBlockEnd(lines: readonly ScanLine[], start: number): number {
  let last = -1;
  let material = false;
  for (let i = start + 1; i < lines.length && lines[i].filePath === lines[start].filePath; i += 1) {
    const content = lines[i].content;
    if (KEY_END.test(content)) return material ? i : -1;
    // The last line of a body can be letters alone; the END line after it says it is material.
    const lastOfBody = keyMaterialOf(content, true) !== null && i + 1 < lines.length && KEY_END.test(lines[i + 1].content);
    if (!isBlockBodyLine(content) && !lastOfBody) break;
    // Letters alone are the last line of a key after its other lines; alone, a word ("anything") is a placeholder.
    if (blockMaterialOf(content) !== null || (lastOfBody && (material || !WORD_LINE.test(content)))) material = true;
    if (!isBlankKeyLine(content)) last = i;
  }
  return material ? last : -1;
}

/** What a scan knows about the lines before the one it reads. */
interface ScanState {
  /** Lines up to this index lie in a key block already reported. */
  coveredUntil: number;
  /** The scan is inside a certificate or public key block. */
  insidePublicBlock: boolean;
  /** Findings already reported from a file's header lines: a file name shows in several of them. */
  headerFindings: Set<string>;
  /** The scan is inside the hex lines of an Ansible Vault value, which is ciphertext. */
  insideVault: boolean;
  /** The lines a command continued onto the next ends with "\\", "`" or "^" held so far, read before that next line. */
  continued: string[];
  /** A credential's name an item gave ("- name: DB_PASSWORD", HCL's variable "db_password" {), for its value a line or two below. */
  namedItem: { name: string; left: number } | null;
  /** A credential's name whose value runs on the lines below it: a YAML block scalar, a triple-quoted string. */
  block: BlockValue | null;
}

/** An item that names what its value is: Kubernetes' and Actions' "- name: X" (or "key:"), HCL's `variable "x" {`. */
const NAMING_ITEM = /^\s*(?:-\s+)?(?:name|key|env|variable)\s*[:=]\s*["']?([A-Za-z_][\w.-]*)["']?\s*,?\s*$|^\s*(?:variable|output)\s+"([A-Za-z_][\w.-]*)"\s*\{\s*$/;
/** The value of a named item: "value: …", "default = …". */
const ITEM_VALUE = /^(\s*)(?:-\s+)?(?:value|default)(?=\s*[:=])/;
/** How many lines below its name an item's value may stand. */
const ITEM_VALUE_LINES = 3;

/** The line as the rules read it when it holds the value of an item named above, the name in place of "value": null otherwise. */
function namedItemValue(content: string, state: ScanState): { line: string; before: string; shift: number } | null {
  const item = state.namedItem;
  const key = item === null ? null : ITEM_VALUE.exec(content);
  if (item === null || key === null) return null;
  const before = `${key[1]}${item.name}`;
  return { line: before + content.slice(key[0].length), before, shift: before.length - key[0].length };
}

/** Notes a credential's name an item gives, for the lines below it; an item's value or a new item ends it. */
function holdNamedItem(content: string, state: ScanState): void {
  const named = NAMING_ITEM.exec(content);
  const name = named?.[1] ?? named?.[2];
  if (name !== undefined && nameStrength(name) !== null) state.namedItem = { name, left: ITEM_VALUE_LINES };
  else if (state.namedItem !== null && (ITEM_VALUE.test(content) || /^\s*-\s/.test(content) || --state.namedItem.left <= 0)) state.namedItem = null;
}

/** A line that a shell ("\\"), PowerShell ("`") or cmd ("^") continues onto the next. */
const CONTINUES_ON_NEXT = /(?:^|\s)[\\`^]\s*$/;
/** How many of a command's continued lines are read before the next: its first, and the last ones. */
const CONTINUED_LINES = 8;
const CONTINUED_LINE_CHARS = 512;

/**
 * The text before a line that continues a command, so that the rules read a
 * flag on its own line with its command ("curl … \\" then "  -u user:pw").
 */
function continuedBefore(state: ScanState): string {
  return state.continued.length === 0 ? "" : `${state.continued.join(" ")} `;
}

/** Holds the line for the next when it continues a command onto it, in the same file. */
function holdContinuation(lines: readonly ScanLine[], index: number, state: ScanState): void {
  const line = lines[index];
  const next = lines[index + 1];
  if (line.fileHeader || next === undefined || next.filePath !== line.filePath || !CONTINUES_ON_NEXT.test(line.content)) {
    state.continued = [];
    return;
  }
  const held = line.content.replace(CONTINUES_ON_NEXT, "").slice(0, CONTINUED_LINE_CHARS);
  state.continued.push(held);
  if (state.continued.length > CONTINUED_LINES) state.continued.splice(1, 1);
}

const VAULT_HEADER = /\$ANSIBLE_VAULT;\d+\.\d+;[A-Z0-9]+/;
const VAULT_LINE = /^\s*[0-9a-f]+\s*$/;

const PRIVATE_KEY_LINE = "private-key-line";
const BROAD_RULE_IDS = new Set(SECRET_RULES.filter((r) => r.broad).map((r) => r.id));
const PRIVATE_KEY_LINE_RULE = SECRET_RULES.find((r) => r.id === PRIVATE_KEY_LINE)!;

/** The secret text of the lines from `start` to `end` of a key block: their material, without wrappers. */
function blockText(lines: readonly ScanLine[], start: number, end: number): string {
  return lines
    .slice(start, end + 1)
    .map((l) => blockLineText(l.content))
    .join("\n");
}

/** What a finding that covers the lines from `start` to `end` holds of them. */
function lineSpan(
  lines: readonly ScanLine[],
  start: number,
  end: number,
): Pick<SecretFinding, "matchedText" | "lineNumber" | "lineContent" | "endLineNumber"> {
  const span = { matchedText: blockText(lines, start, end), lineNumber: lines[start].lineNumber, lineContent: lines[start].content };
  return end > start ? { ...span, endLineNumber: lines[end].lineNumber } : span;
}

/**
 * A key's END line whose BEGIN line the scan never saw (a diff's hunk, a
 * slice of a file): the body lines above it are the secret, reported as one
 * block. An END line with no key material above it is a text a program uses.
 */
function reportLoneKeyEnd(lines: readonly ScanLine[], index: number, placed: PlacedFinding[], state: ScanState): void {
  let start = index;
  let material = false;
  const limit = Math.max(state.coveredUntil + 1, index - MAX_KEY_BODY_LINES, 0);
  while (start - 1 >= limit && lines[start - 1].filePath === lines[index].filePath && isBlockBodyLine(lines[start - 1].content)) {
    start -= 1;
    if (blockMaterialOf(lines[start].content) !== null) material = true;
  }
  if (!material) return;
  while (start < index && isBlankKeyLine(lines[start].content)) start += 1;
  // What was found on the body's lines is now part of the block.
  while (placed.length > 0 && placed[placed.length - 1].index >= start) placed.pop();
  const finding: SecretFinding = {
    patternId: PRIVATE_KEY_LINE_RULE.id,
    patternName: PRIVATE_KEY_LINE_RULE.name,
    filePath: lines[start].filePath,
    ...lineSpan(lines, start, index),
  };
  placed.push({ finding, index: start, endIndex: index });
  state.coveredUntil = index;
}

/** A key block opened by a BEGIN marker `match` on line `index`, or null when the marker is no key. */
function keyBlockAt(lines: readonly ScanLine[], index: number, match: RegExpExecArray, offset: number): { matchedText: string; endIndex: number } | null {
  const line = lines[index].content;
  const at = match.index - offset;
  const markerEnd = at + match[0].length;
  const rest = line.slice(markerEnd);
  const after = readAfterBegin(rest);
  if (after === "code") return null;
  if (after === "inline") {
    // A key written on one line, as in a JSON file with "\n" escapes.
    const end = KEY_END.exec(rest);
    const text = end ? line.slice(at, markerEnd + end.index + end[0].length) : match[0] + rest.replace(/["'`].*$/, "");
    return { matchedText: text, endIndex: index };
  }
  const end = keyBlockEnd(lines, index);
  if (end < 0) return null;
  return { matchedText: [match[0], blockText(lines, index + 1, end)].join("\n"), endIndex: end };
}

interface Candidate {
  rule: number;
  start: number;
  end: number;
  placed: PlacedFinding;
}

/**
 * The matches of one line that name distinct secrets: where two overlap, the
 * rule for a kind of secret wins over a catch-all, and an earlier rule over a
 * later one. Kept in rule order.
 */
function distinctMatches(candidates: Candidate[]): Candidate[] {
  if (candidates.length < 2) return candidates;
  const byPriority = [...candidates].sort(
    (a, b) => Number(SECRET_RULES[a.rule].broad ?? false) - Number(SECRET_RULES[b.rule].broad ?? false) || a.rule - b.rule || a.start - b.start,
  );
  const kept: Candidate[] = [];
  for (const c of byPriority) if (!kept.some((k) => c.start < k.end && k.start < c.end)) kept.push(c);
  return kept.sort((a, b) => a.rule - b.rule || a.start - b.start);
}

function firstCapture(match: RegExpExecArray): string | undefined {
  for (let i = 1; i < match.length; i += 1) if (match[i] !== undefined) return match[i];
  return undefined;
}

/**
 * A header line as the shape rules read it: each folder and file name apart,
 * without its extension, so that a token a name holds ends where the name's
 * own part ends ("backup/<token>.txt").
 */
const fileNamesOf = (header: string) => header.replace(/\.[A-Za-z0-9]{1,8}(?=["\s]|$)/g, " ").replace(/\//g, " ");

function scanOne(lines: readonly ScanLine[], index: number, placed: PlacedFinding[], state: ScanState): void {
  const scanned = lines[index];
  // A command's line continued from the lines before is read with them; what they hold alone was found on them.
  // An item's value is read as bound to the name the item gave.
  if (index > 0 && lines[index - 1].filePath !== scanned.filePath) state.block = null;
  const item = scanned.fileHeader ? null : (blockValueLine(scanned.content, state.block) ?? namedItemValue(scanned.content, state));
  const before = item?.before ?? (scanned.fileHeader ? "" : continuedBefore(state));
  const shift = item?.shift ?? before.length;
  const line = scanned.fileHeader ? fileNamesOf(scanned.content) : (item?.line ?? before + scanned.content);
  const covered = index <= state.coveredUntil;
  if (!covered && PUBLIC_BEGIN.test(line)) state.insidePublicBlock = true;
  // Ansible Vault's lines of hex under its header are ciphertext, as the value it encrypts is.
  state.insideVault = (state.insideVault && VAULT_LINE.test(line)) || VAULT_HEADER.test(line);
  // A key block's body is reported with the block, and a certificate's body and a vault's ciphertext are not secret.
  const bodyOfBlock = covered || state.insidePublicBlock || state.insideVault;
  markRulesFor(line);
  const candidates: Candidate[] = [];
  let foundBlock = false;
  for (let r = 0; r < SECRET_RULES.length; r += 1) {
    const rule = SECRET_RULES[r];
    if (mayMatch[r] === 0 || (bodyOfBlock && (rule.broad || rule.id === PRIVATE_KEY_LINE))) continue;
    if (rule.multiLine && covered) continue;
    if (rule.files && !rule.files.test(scanned.filePath)) continue;
    // A diff's header lines name files: a name is read for the shapes of vendors' tokens, never as a binding or by its look.
    if (scanned.fileHeader && rule.broad) continue;
    const regex = rule.regex;
    regex.lastIndex = 0;
    for (let match = regex.exec(line); match; match = regex.exec(line)) {
      if (match[0].length === 0) {
        regex.lastIndex += 1;
        continue;
      }
      if (rule.accept && !rule.accept(match[0], match)) continue;
      let matchedText = rule.secretOf ? rule.secretOf(match) : (firstCapture(match) ?? match[0]);
      if (matchedText === undefined || matchedText === "") continue;
      let start = match.index + Math.max(0, match[0].indexOf(matchedText));
      let end = start + matchedText.length;
      if (start < before.length) continue;
      // A vendor's shape filled with a placeholder ("ghp_xxxx…"), its published sample, a value shown cut short stand for a token.
      if (isSampleValue(matchedText, line.slice(Math.max(0, start - 8), start), line.slice(end, end + 12))) continue;
      let endIndex = index;
      // A key is the whole block, not its BEGIN line.
      if (rule.multiLine) {
        const block = keyBlockAt(lines, index, match, shift);
        if (!block) continue;
        foundBlock = true;
        ({ matchedText, endIndex } = block);
        start = match.index;
        end = line.length;
        state.coveredUntil = Math.max(state.coveredUntil, endIndex);
      }
      const finding: SecretFinding = {
        patternId: rule.id,
        patternName: rule.name,
        matchedText,
        lineNumber: scanned.lineNumber,
        filePath: scanned.filePath,
        lineContent: scanned.content,
      };
      if (endIndex > index) finding.endLineNumber = lines[endIndex].lineNumber;
      candidates.push({ rule: r, start, end, placed: { finding, index, endIndex } });
    }
  }
  for (const { placed: found } of distinctMatches(candidates)) {
    if (scanned.fileHeader) {
      const key = `${scanned.filePath}\0${found.finding.patternId}\0${found.finding.matchedText}`;
      if (state.headerFindings.has(key)) continue;
      state.headerFindings.add(key);
    }
    placed.push(found);
  }
  if (!covered && !foundBlock && !state.insidePublicBlock && KEY_END.test(line)) reportLoneKeyEnd(lines, index, placed, state);
  if (state.insidePublicBlock && PUBLIC_END.test(line)) state.insidePublicBlock = false;
  if (index + 1 < lines.length && lines[index + 1].filePath !== scanned.filePath) state.insidePublicBlock = false;
  holdContinuation(lines, index, state);
  if (!scanned.fileHeader) {
    state.block = blockAfter(scanned.content, state.block);
    holdNamedItem(scanned.content, state);
  }
}

const freshState = (): ScanState => ({ coveredUntil: -1, insidePublicBlock: false, headerFindings: new Set(), insideVault: false, continued: [], namedItem: null, block: null });

const isKeyMaterialNeighbour = (line: ScanLine | undefined, filePath: string) =>
  line !== undefined && line.filePath === filePath && !isBlankKeyLine(line.content) && isKeyBodyLine(line.content);

/**
 * Lines of key material seen without their BEGIN line (a hunk in the middle of
 * a key file) come in runs: the run's shorter lines (a changed line, the last
 * line, an armour checksum) are key material too, so a run with a full-width
 * line is reported as one block, and what catch-all rules found on its lines
 * is part of it.
 */
function mergeKeyLineRuns(lines: readonly ScanLine[], placed: PlacedFinding[]): PlacedFinding[] {
  const covered = new Set<number>();
  for (const p of placed) if (p.endIndex > p.index) for (let i = p.index; i <= p.endIndex; i += 1) covered.add(i);
  const runs: PlacedFinding[] = [];
  const inRun = new Set<number>();
  let absorbedUntil = -1;
  for (const p of placed) {
    if (p.finding.patternId !== PRIVATE_KEY_LINE || p.endIndex > p.index || p.index <= absorbedUntil) continue;
    const filePath = lines[p.index].filePath;
    let start = p.index;
    let end = p.index;
    while (start - 1 > absorbedUntil && !covered.has(start - 1) && isKeyMaterialNeighbour(lines[start - 1], filePath)) start -= 1;
    while (!covered.has(end + 1) && isKeyMaterialNeighbour(lines[end + 1], filePath)) end += 1;
    absorbedUntil = end;
    for (let i = start; i <= end; i += 1) inRun.add(i);
    runs.push(start === end ? p : { finding: { ...p.finding, ...lineSpan(lines, start, end) }, index: start, endIndex: end });
  }
  if (runs.length === 0) return placed;
  const out: PlacedFinding[] = [];
  let next = 0;
  for (const p of placed) {
    if (p.finding.patternId === PRIVATE_KEY_LINE && p.endIndex === p.index && inRun.has(p.index)) {
      // The run's finding stands where its first single line stood.
      while (next < runs.length && runs[next].index <= p.index) out.push(runs[next++]);
      continue;
    }
    if (inRun.has(p.index) && BROAD_RULE_IDS.has(p.finding.patternId)) continue;
    out.push(p);
  }
  while (next < runs.length) out.push(runs[next++]);
  return out.sort((a, b) => a.index - b.index);
}

/** Every match of every rule on the given lines, in line order and then rule order, with where each lies. */
export function scanLines(lines: readonly ScanLine[]): PlacedFinding[] {
  const placed: PlacedFinding[] = [];
  const state = freshState();
  for (let i = 0; i < lines.length; i += 1) scanOne(lines, i, placed, state);
  return mergeKeyLineRuns(lines, placed);
}

/** How deep base64 inside base64 is decoded and read. */
const MAX_DECODE_DEPTH = 2;
let decodeDepth = 0;
scanDecodedTextWith((text) => {
  if (decodeDepth >= MAX_DECODE_DEPTH) return false;
  // The scan of the line that holds the base64 is under way: its rules' positions and hints are kept.
  const positions = SECRET_RULES.map((rule) => rule.regex.lastIndex);
  const marked = mayMatch.slice();
  decodeDepth += 1;
  try {
    return scanLines(textLines(text)).length > 0;
  } finally {
    decodeDepth -= 1;
    SECRET_RULES.forEach((rule, r) => (rule.regex.lastIndex = positions[r]));
    mayMatch.set(marked);
  }
});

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
  const lines: AddedLine[] = [];
  const read = addedLineReader(lines);
  // Line by line as split("\n") would cut them: splitting a diff of a hundred
  // thousand files at once is one task of hundreds of milliseconds.
  let count = 0;
  for (let start = 0; start <= diff.length; ) {
    const lf = diff.indexOf("\n", start);
    const end = lf < 0 ? diff.length : lf;
    read(diff.slice(start, end));
    start = end + 1;
    count += 1;
    await yieldIfDue(count);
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
  // From "diff --git" to the first hunk: the lines that name the file.
  let inFileHeader = false;
  for (const line of diff.split("\n")) {
    if (line.startsWith("diff --git a/")) {
      const rest = line.slice("diff --git a/".length);
      const split = rest.indexOf(" b/");
      filePath = split >= 0 ? rest.slice(0, split) : rest;
      oldLine = newLine = 0;
      inFileHeader = true;
      lines.push({ filePath, lineNumber: 0, content: line, fileHeader: true });
      continue;
    }
    const header = line.startsWith("@@ -") ? /^@@ -(\d+)(?:,\d+)? \+(\d+)(?:,\d+)? @@/.exec(line) : null;
    if (header) {
      oldLine = Number(header[1]);
      newLine = Number(header[2]);
      inFileHeader = false;
      lines.push({ filePath, lineNumber: newLine, content: line });
      continue;
    }
    if (inFileHeader) {
      if (line.startsWith("+++ b/")) filePath = line.slice("+++ b/".length);
      else if (line.startsWith('+++ "b/') && line.endsWith('"')) filePath = line.slice('+++ "b/'.length, -1);
      lines.push({ filePath, lineNumber: 0, content: line, fileHeader: true });
      continue;
    }
    if (SKIPPED_HEADERS.some((prefix) => line.startsWith(prefix))) {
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

/**
 * What a tool prints before a file's line: the read tool's "12| ", Claude
 * Code's "    12→" or "    12<tab>", grep's "path:12:" and its context lines' "path-12-", grep's
 * "12:" over one file, ripgrep's "path:12:5:" with the column.
 */
const TOOL_LINE_PREFIX = /^(?: *\d+(?:\| ?|\u2192|\t)|[\w./@+-]+?(?::\d+:(?:\d+:)?|-\d+-)|\d+[:-])/;

/** The lines of a tool result or a message, each read as the file line it shows, without a tool's prefix. */
export function resultLines(text: string): ScanLine[] {
  let inHunk = false;
  return text.split("\n").map((line, i) => {
    const prefix = TOOL_LINE_PREFIX.exec(line);
    const content = prefix ? line.slice(prefix[0].length) : line;
    // A diff pasted into a message or printed by a tool: a hunk's lines are read without their "+", "-" or " ".
    if (HUNK_HEADER.test(content)) inHunk = true;
    else if (inHunk && !/^[+\- \\]/.test(content)) inHunk = false;
    return { filePath: "", lineNumber: i + 1, content: inHunk && /^[+\- ]/.test(content) ? content.slice(1) : content };
  });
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
  const values = new Set<string>();
  for (const finding of findings) for (const value of valuePieces(finding.matchedText)) values.add(value);
  return [...values];
}

/** Up to how many values a redaction seeks each on its own. */
const FEW_VALUES = 8;

/** The union of the spans of every occurrence of each value, overlapping ones included, as sorted, disjoint [start, end) pairs. */
function spansOfEach(text: string, values: readonly string[]): Array<[number, number]> {
  const found: Array<[number, number]> = [];
  for (const value of values)
    for (let at = text.indexOf(value); at >= 0; at = text.indexOf(value, at + 1)) found.push([at, at + value.length]);
  found.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const spans: Array<[number, number]> = [];
  for (const [start, end] of found) {
    const last = spans[spans.length - 1];
    if (last !== undefined && start < last[1]) last[1] = Math.max(last[1], end);
    else spans.push([start, end]);
  }
  return spans;
}

/**
 * A function that replaces every occurrence of each value in a text with the
 * redaction mark, in one pass over the text whatever the number of values.
 * Overlapping occurrences become one mark, so no part of a value is left.
 */
export function valueRedactor(values: readonly string[]): (text: string) => string {
  const usable = values.filter((v) => v.length > 0);
  if (usable.length === 0) return (text) => text;
  // A few values, as a chat message or a tool result holds, are sought one by one: building the automaton costs more.
  const coveredSpans = usable.length <= FEW_VALUES ? (text: string) => spansOfEach(text, usable) : literalSet(usable).coveredSpans;
  return (text) => {
    const spans = coveredSpans(text);
    if (spans.length === 0) return text;
    const parts: string[] = [];
    let at = 0;
    for (const [start, end] of spans) {
      parts.push(text.slice(at, start), REDACTED_SECRET);
      at = end;
    }
    parts.push(text.slice(at));
    return parts.join("");
  };
}

/** Replaces every occurrence of each value anywhere in the text. */
export function redactValues(text: string, values: readonly string[]): string {
  return valueRedactor(values)(text);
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
  const found = scanLines(resultLines(text)).map((p) => p.finding);
  return redactValues(text, [...new Set([...redactionValues(found), ...known])]);
}
