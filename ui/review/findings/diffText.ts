// A review's diff as text: a commit's DiffResult written out as unified text,
// and the file paths a unified diff touches. Pure, so the gate's worker runs
// them over whole changes off the page's main thread.
import type { DiffResult } from "../../git/types";
import { nextTask } from "../../lib/nextTask";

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

/** Characters of a diff searched for file headers per task by `extractDiffFilePaths`. */
export const PATH_SEARCH_SLICE = 1024 * 1024;

/** Adds to `paths` the paths of the file headers whose line begins in `from`..`end` (exclusive); only the header lines are read. */
function headerPathsIn(diff: string, from: number, end: number, paths: string[]): void {
  // The window reaches back to the line end before `from` and on past `end` far enough to hold a header's start.
  const origin = Math.max(0, from - 1);
  const part = diff.slice(origin, Math.min(diff.length, end + FILE_HEADER.length));
  /** The start of the first header line after `after` in the window, -1 when none. */
  const next = (after: number) => {
    const found = part.indexOf("\n" + FILE_HEADER, after);
    return found < 0 ? -1 : found + 1;
  };
  const first = origin === 0 && part.startsWith(FILE_HEADER) ? 0 : next(0);
  for (let inWindow = first; inWindow >= 0 && origin + inWindow < end; inWindow = next(inWindow)) {
    const at = origin + inWindow;
    if (at < from) continue;
    const lineEnd = diff.indexOf("\n", at);
    const rest = diff.slice(at + FILE_HEADER.length, lineEnd < 0 ? diff.length : lineEnd);
    const split = rest.indexOf(" b/");
    if (split >= 0) paths.push(rest.slice(0, split));
  }
}

/**
 * The paths of the diff's file headers, in order, duplicates kept; only the
 * header lines are read, a slice of the text per task (`pause` between
 * slices), so a change of many megabytes never holds the page in one search.
 */
export async function extractDiffFilePaths(diff: string, pause: () => Promise<void> = nextTask, sliceLength = PATH_SEARCH_SLICE): Promise<string[]> {
  const paths: string[] = [];
  for (let from = 0; from < diff.length; from += sliceLength) {
    if (from > 0) await pause();
    headerPathsIn(diff, from, Math.min(diff.length, from + sliceLength), paths);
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
