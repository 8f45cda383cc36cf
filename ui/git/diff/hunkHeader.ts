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
