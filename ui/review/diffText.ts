// A review's diff as text: a commit's DiffResult written out as unified text,
// and the file paths a unified diff touches. Pure, so the gate's worker runs
// them over whole changes off the page's main thread.
import type { DiffResult } from "../git/types";

/** A commit diff as unified text; the same path stands on both sides. */
export function diffToUnifiedText(result: DiffResult): string {
  return result.files
    .map((file) => {
      const header = [`diff --git a/${file.path} b/${file.path}`, `--- a/${file.path}`, `+++ b/${file.path}`];
      const hunks = file.hunks.map((hunk) =>
        [
          `@@ -${hunk.old_start},${hunk.old_lines} +${hunk.new_start},${hunk.new_lines} @@`,
          ...hunk.lines.map((line) => `${line.line_type === "add" ? "+" : line.line_type === "remove" ? "-" : " "}${line.content}`),
        ].join("\n"),
      );
      return [...header, ...hunks].join("\n");
    })
    .join("\n\n");
}

const FILE_HEADER = "diff --git a/";

/** Where the next line that begins a file's header starts, at or after `from`; -1 when none does. */
function nextFileHeader(diff: string, from: number): number {
  if (from === 0 && diff.startsWith(FILE_HEADER)) return 0;
  const found = diff.indexOf("\n" + FILE_HEADER, Math.max(0, from - 1));
  return found < 0 ? -1 : found + 1;
}

/** The paths of the diff's file headers, in order, duplicates kept; only the header lines are read. */
export function extractDiffFilePaths(diff: string): string[] {
  const paths: string[] = [];
  for (let at = nextFileHeader(diff, 0); at >= 0; at = nextFileHeader(diff, at + 1)) {
    const end = diff.indexOf("\n", at);
    const rest = diff.slice(at + FILE_HEADER.length, end < 0 ? diff.length : end);
    const split = rest.indexOf(" b/");
    if (split >= 0) paths.push(rest.slice(0, split));
  }
  return paths;
}
