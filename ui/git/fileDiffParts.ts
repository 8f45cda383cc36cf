// A commit's file diff read in parts: a diff of hundreds of thousands of lines
// is one reply the page would read in one go, freezing the window for seconds.
// The first part comes with every hunk's header and is shown at once; the rest
// follows part by part, each reply read in a task of its own.
import * as git from "./gitApi";
import type { DiffHunk, FileDiff } from "./types";

/** Lines of the first part: the first screens and far more. */
export const HEAD_LINES = 5000;
/** Lines of each further part: about a megabyte of reply, read by the page in a few milliseconds. */
export const PART_LINES = 10000;

export interface DiffPartsReading {
  /** Called with the diff's first part when more follows. */
  onHead?: (head: FileDiff) => void;
  /** Asked before each further part: false ends the reading (the diff is no longer wanted). */
  wanted?: () => boolean;
}

/** The whole diff, or null when reading was given up because it was no longer wanted. */
export async function readFileDiff(
  path: string,
  commit: string,
  filePath: string,
  isMerge: boolean,
  { onHead, wanted = () => true }: DiffPartsReading = {},
): Promise<FileDiff | null> {
  const { diff, rest } = await git.apiGetFileDiffHead(path, commit, filePath, isMerge, HEAD_LINES);
  if (!rest) return diff;
  onHead?.(diff);
  const lines = diff.hunks.map((h) => [...h.lines]);
  for (let read = 0; read < rest.lines; ) {
    if (!wanted()) return null;
    const part = await git.apiGetFileDiffLines(rest.token, HEAD_LINES + read, PART_LINES);
    let count = 0;
    for (const piece of part.hunks) {
      const into = lines[piece.hunk];
      for (const line of piece.lines) into.push(line);
      count += piece.lines.length;
    }
    // A reply without lines would be asked for again for ever: fail with the store's own text.
    if (count === 0) return Promise.reject(undefined);
    read += count;
  }
  const hunks: DiffHunk[] = diff.hunks.map((h, i) => ({ ...h, lines: lines[i] }));
  return { ...diff, hunks };
}
