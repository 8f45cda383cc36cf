// Line arithmetic of the apply-fix dialog: the code of a suggestion, a file's
// line ending, replacing a line range and the lines around it.

export function extractSuggestionCode(suggestion: string): string {
  const fenced = /```[^\n]*\n([\s\S]*?)```/.exec(suggestion);
  if (fenced) return fenced[1].replace(/\r?\n$/, "");
  return suggestion.trim();
}

export function detectLineEnding(text: string): "\r\n" | "\n" {
  const crlf = (text.match(/\r\n/g) ?? []).length;
  const lf = (text.match(/(^|[^\r])\n/g) ?? []).length;
  return crlf > lf ? "\r\n" : "\n";
}

function linesOf(text: string): string[] {
  if (text === "") return [];
  const lines = text.split(/\r?\n/);
  if (/\n$/.test(text)) lines.pop();
  return lines;
}

export const countLines = (text: string) => linesOf(text).length;

export function isLineInFile(text: string, line: number): boolean {
  return Number.isInteger(line) && line >= 1 && line <= countLines(text);
}

export function replaceLineRange(text: string, start: number, end: number, replacement: string): string {
  const eol = detectLineEnding(text);
  const final = /\n$/.test(text);
  const lines = linesOf(text);
  if (!Number.isInteger(start) || !Number.isInteger(end) || start < 1 || start > lines.length || end < start) {
    throw new Error(`Invalid line range ${start}-${end} (file has ${lines.length} lines)`);
  }
  const last = Math.min(end, lines.length);
  const fresh = replacement.replace(/\r\n/g, "\n").split("\n");
  const out = [...lines.slice(0, start - 1), ...fresh, ...lines.slice(last)];
  return out.join(eol) + (final ? eol : "");
}

export interface NumberedLine {
  line: number;
  text: string;
}

export function getLineContext(text: string, start: number, end: number, context = 3) {
  const lines = linesOf(text);
  const n = lines.length;
  const a = Math.min(Math.max(start, 1), Math.max(1, n));
  const b = Math.min(Math.max(end, a), n);
  const pick = (from: number, to: number): NumberedLine[] => {
    const out: NumberedLine[] = [];
    for (let i = from; i <= to; i++) if (i >= 1 && i <= n) out.push({ line: i, text: lines[i - 1] });
    return out;
  };
  return { before: a > 1 ? pick(Math.max(1, a - context), a - 1) : [], target: n === 0 ? [] : pick(a, b), after: b < n ? pick(b + 1, Math.min(n, b + context)) : [] };
}

/** SHA-256 hex of the text's UTF-8 bytes: the write is refused when the file changed since it was read. */
export async function textDigest(text: string): Promise<string> {
  const bytes = new TextEncoder().encode(text);
  const hash = await crypto.subtle.digest("SHA-256", bytes);
  return [...new Uint8Array(hash)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

/** Whether the text holds `expected`'s lines ("\n"-joined) from line `start` on, line endings aside. */
export function holdsLinesAt(text: string, start: number, expected: string): boolean {
  const lines = linesOf(text);
  const wanted = expected.split("\n");
  return Number.isInteger(start) && start >= 1 && wanted.every((line, i) => lines[start - 1 + i] === line);
}
