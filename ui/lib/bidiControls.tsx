// Characters that change the direction text is shown in without being seen
// themselves: a name like "\u202Egnp.exe" would read as "exe.png". Wherever text
// from a repository is shown, each of them is replaced by a visible marker
// naming it, as code editors do, so it can neither hide nor reorder anything.
import type { ReactNode } from "react";

/** The Unicode bidirectional formatting characters: ALM, LRM, RLM, LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI. */
const BIDI_CONTROL = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/;
const BIDI_CONTROLS = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/g;

/** The code point of a control as a marker shows it: "U+202E". */
export function bidiControlName(control: string): string {
  return `U+${control.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0")}`;
}

/** Whether `text` holds a bidirectional control. */
export function hasBidiControls(text: string): boolean {
  return BIDI_CONTROL.test(text);
}

/** `text` without its bidirectional controls, for a text too short to hold a marker (initials). */
export function withoutBidiControls(text: string): string {
  return hasBidiControls(text) ? text.replace(BIDI_CONTROLS, "") : text;
}

/** `text` with each bidirectional control written out as "<U+202E>", for places that take plain text (titles, labels). */
export function escapeBidiControls(text: string): string {
  return hasBidiControls(text) ? text.replace(BIDI_CONTROLS, (c) => `<${bidiControlName(c)}>`) : text;
}

/** `text` as it is when it holds no bidirectional control, else with a visible marker in place of each. */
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
