// Model text on its way into a report or a finding card: the fix label the
// prompt asks the model for is not repeated, and in a Markdown report its
// prose is plain text, as in the HTML report.

// "**Suggested fix:**", "**Suggested fix**:", "Suggested fix:"; never "Suggested fixes".
const FIX_LABEL = /^\s*(?:(\*\*|__)\s*Suggested fix\s*:\s*\1|(\*\*|__)\s*Suggested fix\s*\2\s*:|Suggested fix\s*:)\s*/i;

/** A suggestion without its own leading "Suggested fix:" label, since the card and reports add one. */
export function withoutFixLabel(suggestion: string): string {
  return suggestion.replace(FIX_LABEL, "");
}

/** A fence line as a Markdown reader takes it: up to three blanks, then three or more of one fence character. */
const FENCE = /^ {0,3}(`{3,}|~{3,})(.*)$/;
/** The characters that start Markdown markup wherever they stand (emphasis, spans, links and their targets, pictures, tables, strikethrough): each is written escaped. */
const MARKUP = /[\\`*_[\]()!|~]/g;
/**
 * The marks that start a block only at a line's start, after at most three blanks (headings, list items,
 * setext underlines, thematic breaks): there the mark is escaped, and elsewhere, as in a date or a file
 * name, it is plain text and stays as written.
 */
const BLOCK_START = /^( {0,3})(?:([#+\-=])|(\d{1,9})([.)]))/;

/**
 * Prose with "&", "<" and ">" as entities and every other character that
 * could start markup escaped with a backslash, so no span, link, picture, tag
 * or emphasis the model wrote is formed, however its backticks and
 * backslashes are arranged, on this line or across lines.
 */
function escapeProse(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(MARKUP, (c) => `\\${c}`)
    .replace(BLOCK_START, (_all, blanks: string, mark?: string, digits?: string, end?: string) =>
      mark ? `${blanks}\\${mark}` : `${blanks}${digits}\\${end}`);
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
  return escapeProse(line);
}

/** A short text set inside a report's line (a name, a path): one line, escaped outside its code spans. */
export function escapeMarkdownInline(text: string): string {
  return escapeLine(text.replace(/[\r\n]+/g, " "));
}

/**
 * Text for a Markdown report: outside fenced code blocks (which a Markdown
 * reader shows as they are) every character that starts markup is escaped, so
 * no tag, picture, link or code span of the model's survives. Fences are read
 * as a Markdown reader reads them, and a code block the text leaves open is
 * closed, so no later text of the report is taken for code or code for text.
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
