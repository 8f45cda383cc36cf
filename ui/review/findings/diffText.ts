// A review's diff as text: a commit's DiffResult written out as unified text,
// and the file paths a unified diff touches. Pure, so the gate's worker runs
// them over whole changes off the page's main thread.
import type { DiffResult } from "../../git/types";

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

const HUNK_HEADER = /^@@ -\d+(?:,(\d+))? \+(\d+)(?:,(\d+))? @@/;

/**
 * The new side's text of lines `first`..`last` of `filePath` as the diff shows
 * them, joined by "\n"; null when the diff does not show every one of them.
 */
export function diffNewSideLines(diff: string, filePath: string, first: number, last: number): string | null {
  const found = new Map<number, string>();
  let inFile = false;
  let oldLeft = 0;
  let newLeft = 0;
  let line = 0;
  for (const raw of diff.split("\n")) {
    if (oldLeft > 0 || newLeft > 0) {
      if (raw.startsWith("\\")) continue;
      const mark = raw[0];
      const text = raw.slice(1).replace(/\r$/, "");
      if (mark === "-") oldLeft -= 1;
      else {
        if (inFile && line >= first && line <= last) found.set(line, text);
        line += 1;
        newLeft -= 1;
        if (mark !== "+") oldLeft -= 1;
      }
      continue;
    }
    if (raw.startsWith("+++ ")) inFile = raw.slice(4).replace(/\r$/, "") === `b/${filePath}`;
    else if (raw.startsWith(FILE_HEADER)) inFile = false;
    const hunk = HUNK_HEADER.exec(raw);
    if (hunk) {
      oldLeft = hunk[1] === undefined ? 1 : Number(hunk[1]);
      line = Number(hunk[2]);
      newLeft = hunk[3] === undefined ? 1 : Number(hunk[3]);
    }
  }
  const lines: string[] = [];
  for (let at = first; at <= last; at += 1) {
    const text = found.get(at);
    if (text === undefined) return null;
    lines.push(text);
  }
  return lines.length > 0 ? lines.join("\n") : null;
}
