import type { DiffHunk } from "../types";

/** The header in git's own form (a count of 1 left out), which the hunk commands compare with their diff. */
export function formatHunkHeader(hunk: Pick<DiffHunk, "old_start" | "old_lines" | "new_start" | "new_lines">): string {
  const old = hunk.old_lines === 1 ? `${hunk.old_start}` : `${hunk.old_start},${hunk.old_lines}`;
  const now = hunk.new_lines === 1 ? `${hunk.new_start}` : `${hunk.new_start},${hunk.new_lines}`;
  return `@@ -${old} +${now} @@`;
}

/** The header shown on screen, always with both counts. */
export function displayHunkHeader(hunk: Pick<DiffHunk, "old_start" | "old_lines" | "new_start" | "new_lines">): string {
  return `@@ -${hunk.old_start},${hunk.old_lines} +${hunk.new_start},${hunk.new_lines} @@`;
}

const MARKERS = { add: "+", remove: "-", context: " " } as const;

/**
 * The hunk's lines as shown, each its marker and content, which the hunk commands compare with the file's hunk now;
 * undefined while a long hunk's lines are still being read in (its counts are not all there yet).
 */
export function shownHunkLines(hunk: Pick<DiffHunk, "lines" | "old_lines" | "new_lines">): string[] | undefined {
  let old = 0;
  let now = 0;
  for (const line of hunk.lines) {
    if (line.line_type !== "add") old++;
    if (line.line_type !== "remove") now++;
  }
  if (old !== hunk.old_lines || now !== hunk.new_lines) return undefined;
  return hunk.lines.map((line) => MARKERS[line.line_type] + line.content);
}
