// Characters that change what text looks like without being seen themselves:
// direction controls (a name like "\u202Egnp.exe" reads as "exe.png"),
// zero-width, default-ignorable and other format characters and letters drawn
// blank (a branch "main\u200B" or "main\u3164" looks exactly like "main"),
// line and paragraph separators, and the C0 and C1 control characters. Wherever text from a repository is shown, each of them is
// replaced by a visible marker naming it, as code editors do, so it can neither
// hide nor reorder anything. A tab stays a tab: it is white space that code shows as such.
import type { ReactNode } from "react";

/**
 * Format characters (the direction controls among them), line and paragraph
 * separators, control characters but the tab, every code point Unicode calls
 * default-ignorable (fillers, variation selectors, the grapheme joiner: drawn
 * as nothing), and the letters that are drawn blank (the Braille blank, the
 * null notehead). The engine's own Unicode data holds the default-ignorable set.
 */
const HIDDEN = String.raw`(?![\t])[\p{Cf}\p{Zl}\p{Zp}\p{Cc}\p{Default_Ignorable_Code_Point}\u2800\u{1D159}]`;
const BIDI_CONTROL = new RegExp(HIDDEN, "u");
const BIDI_CONTROLS = new RegExp(HIDDEN, "gu");

/** The code point of a control as a marker shows it: "U+202E". */
export function bidiControlName(control: string): string {
  return `U+${control.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0")}`;
}

/** Whether `text` holds a character that is not seen or reorders what is. */
export function hasBidiControls(text: string): boolean {
  return BIDI_CONTROL.test(text);
}

/** `text` without those characters, for a text too short to hold a marker (initials). */
export function withoutBidiControls(text: string): string {
  return hasBidiControls(text) ? text.replace(BIDI_CONTROLS, "") : text;
}

/** `text` with each of them written out as "<U+202E>", for places that take plain text (titles, labels). */
export function escapeBidiControls(text: string): string {
  return hasBidiControls(text) ? text.replace(BIDI_CONTROLS, (c) => `<${bidiControlName(c)}>`) : text;
}

/** `text` as it is when it holds none of them, else with a visible marker in place of each. */
export function showBidiControls(text: string): ReactNode {
  if (!hasBidiControls(text)) return text;
  const parts: ReactNode[] = [];
  let from = 0;
  for (const match of text.matchAll(BIDI_CONTROLS)) {
    const at = match.index!;
    if (at > from) parts.push(text.slice(from, at));
    parts.push(
      <span key={at} className="bidi-control" data-bidi-control={bidiControlName(match[0])}>
        {bidiControlName(match[0])}
      </span>,
    );
    from = at + match[0].length;
  }
  if (from < text.length) parts.push(text.slice(from));
  return parts;
}
