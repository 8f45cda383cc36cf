// What a line of a private key looks like wherever it is written: bare in a
// PEM file, indented in YAML, numbered by the read tool, quoted with "\n" in
// a C or Java string literal, or quoted by a hunk header as the line before
// the hunk.

/**
 * The wrappers a key line can carry around its base64 material: a read tool's
 * line number, a hunk header, "+" of a concatenation, a string prefix and
 * quote, "\r\n" escapes, the closing quote, and ",", ";", ")", "+" or "\" after it.
 */
const WRAPPED_KEY_LINE =
  /^(?:\s*\d+\| ?)?(?:@@ -[0-9,]+ \+[0-9,]+ @@ )?\s*(?:\+\s*)?(?:[bBrRuUL@]{0,2}["'`])?(=?(?=[A-Za-z0-9+/=]{3})[A-Za-z0-9+/]+={0,3})(?:\\r)?(?:\\n)?["'`]?\s*(?:[+,;)]\s*)*\\?\s*$/;
/** Material holds a digit or a base64 symbol: plain words ("return", "else") are code. */
const NOT_A_WORD = /[0-9+/=]/;
/** Header lines of a PEM, armoured or PuTTY block: "Proc-Type: 4,ENCRYPTED", "Version: …", "Public-Lines: 6". */
const ARMOUR_HEADER = /^(?:\s*\d+\| ?)?\s*["'`]?([A-Z][A-Za-z0-9]*(?:-[A-Z][A-Za-z0-9]*)*: .*?)["'`]?$/;
const BLANK = /^(?:\s*\d+\|)?\s*(?:["'`](?:\\n)?["'`]\s*[+,]?)?\s*$/;

/**
 * The base64 material a line holds once its wrappers are removed, or null when
 * it holds anything else. Outside a block a run of letters alone is a word;
 * `loose` takes it as material, for a line already known to lie in a block.
 */
export function keyMaterialOf(line: string, loose = false): string | null {
  const m = WRAPPED_KEY_LINE.exec(line);
  return m && (loose || NOT_A_WORD.test(m[1])) ? m[1] : null;
}

/** A line a key block's body can hold: key material, an armour header, or nothing. */
export function isKeyBodyLine(line: string): boolean {
  return keyMaterialOf(line) !== null || ARMOUR_HEADER.test(line) || BLANK.test(line);
}

export const isBlankKeyLine = (line: string) => BLANK.test(line);

/** Shortest run of letters alone that a key block's body line can be (a key's base64 can hold no digit or sign). */
const MIN_LETTERS_ONLY_BODY_LINE = 20;

/** Key material of a line next to a BEGIN or END line: a long run of base64 letters counts, as no code line is one. */
export function blockMaterialOf(line: string): string | null {
  const loose = keyMaterialOf(line, true);
  return loose !== null && (loose.length >= MIN_LETTERS_ONLY_BODY_LINE || keyMaterialOf(line) !== null) ? loose : null;
}

/** A line a key block's body can hold, next to its BEGIN or END line. */
export function isBlockBodyLine(line: string): boolean {
  return blockMaterialOf(line) !== null || isKeyBodyLine(line);
}

/** What of a key block's line is the secret: its material, its END marker or its header, without the line's wrappers. */
export function blockLineText(line: string): string {
  const material = keyMaterialOf(line, true);
  if (material !== null) return material;
  const end = KEY_END.exec(line);
  if (end) return end[0];
  return ARMOUR_HEADER.exec(line)?.[1] ?? "";
}

/** The line that closes a key block: a PEM or PGP END line, an SSH2 END line, a PuTTY file's MAC. */
export const KEY_END = /-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----|---- END SSH2 [A-Z ]*PRIVATE KEY ----|Private-MAC: [0-9a-f]+/i;
/** The BEGIN line of a block that is not secret (a certificate, a public key). */
export const PUBLIC_BEGIN = /-----BEGIN (?![A-Z0-9 ]*PRIVATE)[A-Z0-9 ]+-----/i;
export const PUBLIC_END = /-----END (?![A-Z0-9 ]*PRIVATE)[A-Z0-9 ]+-----/i;

/** How what follows a BEGIN marker on its line reads. */
export type AfterBegin =
  /** The key continues on this line: "\n" escapes and material, as a JSON file holds a key. */
  | "inline"
  /** Only the end of a string literal or nothing: the body, if any, is on the lines below. */
  | "lines"
  /** Code: the marker is a text the program uses, not a key. */
  | "code";

/** Closing quote, "\n" escapes, and what may close a literal line: ",", ";", ")", "+", "\". */
const LITERAL_TAIL = /^(?:\\r)?(?:\\n)?["'`]?\s*(?:[+,;)]\s*)*\\?\s*$/;
/** "\n" then material, as one-line keys are written. */
const INLINE_BODY = /^(?:\\r)?\\n[A-Za-z0-9+/]{16}/;
/** Headers of an encrypted key written on one line: "\nProc-Type: …". */
const INLINE_HEADER = /^(?:\\r)?\\n(?:Proc-Type|DEK-Info|Version|Comment): /;

export function readAfterBegin(rest: string): AfterBegin {
  if (INLINE_BODY.test(rest) || INLINE_HEADER.test(rest)) return "inline";
  if (LITERAL_TAIL.test(rest)) return "lines";
  return "code";
}
