// How a finding is named across scans and shown: its fingerprint and its
// masked value. Apart from the scanner, so the views that show findings load
// without the scanner's rules.
import type { SecretFinding } from "./secretScan";

/** djb2 over UTF-16 units, modulo 2^32, in lower-case base 36. */
function djb2Base36(text: string): string {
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

const KEY_FRAME = /^(?:-----(?:BEGIN|END) [A-Z0-9 ]+-----|[A-Za-z-]+: .*)$/i;
/** A key block's lines: real line breaks, or the "\n" escapes of a key written on one line. */
const BLOCK_LINE_BREAK = /\n|(?:\\r)?\\n/;

/**
 * The secret itself for showing its mask: a key block's body without its BEGIN
 * and END lines and headers (written on lines or on one line), else the matched value.
 */
export function secretValue(finding: SecretFinding): string {
  if (!BLOCK_LINE_BREAK.test(finding.matchedText)) return finding.matchedText;
  const lines = finding.matchedText.split(BLOCK_LINE_BREAK).map((line) => line.trim());
  const body = lines.filter((line) => line !== "" && !KEY_FRAME.test(line));
  return body.join("") || lines[0];
}
