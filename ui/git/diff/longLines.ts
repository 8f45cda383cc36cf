// Very long lines (minified files, one-line JSON) are drawn as plain text cut
// to a visible width, so one line can never freeze the window; the whole line
// stays reachable through the row's own actions.

/** Lines longer than this are drawn plain and shortened. */
export const LONG_LINE_LIMIT = 2000;
/** How much of a long line is drawn before the "line shortened" mark. */
export const SHORTENED_LENGTH = 1000;
/** Room kept after a shortened line for its mark and actions, in columns. */
export const SHORTENED_MARK_COLUMNS = 48;
/** A hunk holding more text than this is drawn without highlighting. */
export const PLAIN_HUNK_CHARS = 200_000;

export function isLongLine(content: string): boolean {
  return content.length > LONG_LINE_LIMIT;
}

/** The drawn part of a line: the whole line, or its start when it is long. */
export function visiblePart(content: string): string {
  if (!isLongLine(content)) return content;
  // Never cut a surrogate pair in two.
  let end = SHORTENED_LENGTH;
  const code = content.charCodeAt(end - 1);
  if (code >= 0xd800 && code <= 0xdbff) end -= 1;
  return content.slice(0, end);
}

/** Whether a hunk's text is past the size that is still highlighted. */
export function isPlainHunk(lines: readonly { content: string }[]): boolean {
  let total = 0;
  for (const line of lines) {
    if (isLongLine(line.content)) return true;
    total += line.content.length;
    if (total > PLAIN_HUNK_CHARS) return true;
  }
  return false;
}
