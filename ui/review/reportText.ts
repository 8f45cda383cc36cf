// Model text on its way into a report or a finding card: the fix label the
// prompt asks the model for is not repeated, and in a Markdown report raw
// HTML and script links are plain text, as in the HTML report.

// "**Suggested fix:**", "**Suggested fix**:", "Suggested fix:"; never "Suggested fixes".
const FIX_LABEL = /^\s*(?:(\*\*|__)\s*Suggested fix\s*:\s*\1|(\*\*|__)\s*Suggested fix\s*\2\s*:|Suggested fix\s*:)\s*/i;

/** A suggestion without its own leading "Suggested fix:" label, since the card and reports add one. */
export function withoutFixLabel(suggestion: string): string {
  return suggestion.replace(FIX_LABEL, "");
}

/** A fence line as a Markdown reader takes it: up to three blanks, then three or more of one fence character. */
const FENCE = /^ {0,3}(`{3,}|~{3,})(.*)$/;
/** A code span: a backtick run not itself escaped, the text, and a closing run of exactly the same length. */
const CODE_SPAN = /(?<![`\\])(`+)(?!`)[\s\S]*?(?<!`)\1(?!`)/g;
/** Where a link's address is a script, or stands on the next line where this one cannot see it. */
const SCRIPT_ADDRESS = String.raw`\s*(?:<|&lt;)?\s*(?=(?:javascript|vbscript|data):|$)`;
/** An inline link's opening: "](" before such an address. */
const SCRIPT_LINK = new RegExp(String.raw`\]\(` + SCRIPT_ADDRESS, "gi");
/** A reference definition's "]:" before such an address, also inside a quote or a list item. */
const SCRIPT_DEFINITION = new RegExp(String.raw`\]:` + SCRIPT_ADDRESS, "gi");
/** An image, inline or by reference: a report loads no picture from anywhere. */
const IMAGE = /!\[/g;

/**
 * Prose with "&", "<" and ">" as entities; a link or reference definition to
 * a script address, and every image, left as text: a backslash after the
 * bracket that would make them (so one before it cannot undo it).
 */
function escapeProse(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(SCRIPT_LINK, "]\\(")
    .replace(SCRIPT_DEFINITION, "]\\:")
    .replace(IMAGE, "!\\[");
}

interface Fence {
  char: string;
  length: number;
}

/** The fence a line opens: a backtick fence's info text may hold no backtick, or the line is no fence. */
function openingFence(line: string): Fence | null {
  const found = FENCE.exec(line);
  if (!found) return null;
  const run = found[1];
  if (run[0] === "`" && found[2].includes("`")) return null;
  return { char: run[0], length: run.length };
}

/** A closing fence: the same character, at least as many, nothing but blanks after. */
function closes(line: string, fence: Fence): boolean {
  const found = FENCE.exec(line);
  return !!found && found[1][0] === fence.char && found[1].length >= fence.length && found[2].trim() === "";
}

function escapeLine(line: string): string {
  let out = "";
  let last = 0;
  for (const span of line.matchAll(CODE_SPAN)) {
    out += escapeProse(line.slice(last, span.index)) + span[0];
    last = span.index + span[0].length;
  }
  return out + escapeProse(line.slice(last));
}

/** A short text set inside a report's line (a name, a path): one line, escaped outside its code spans. */
export function escapeMarkdownInline(text: string): string {
  return escapeLine(text.replace(/[\r\n]+/g, " "));
}

/**
 * Text for a Markdown report: outside code blocks and code spans (which a
 * Markdown reader shows as they are) "&", "<" and ">" become entities, so no
 * tag, event handler or frame survives, and a link to a script address is
 * left as text. Fences and spans are read as a Markdown reader reads them, and
 * a code block the text leaves open is closed, so no later text of the report
 * is taken for code or code for text.
 */
export function escapeMarkdownText(text: string): string {
  let fence: Fence | null = null;
  const lines = text.split("\n").map((line) => {
    if (fence) {
      if (closes(line, fence)) fence = null;
      return line;
    }
    fence = openingFence(line);
    return fence ? line : escapeLine(line);
  });
  const open = fence as Fence | null;
  if (open) lines.push(open.char.repeat(open.length));
  return lines.join("\n");
}
