// A file's diff read in parts, from a commit or from the working tree (and a
// working-tree file's lines with their changes, the same way): a diff
// of hundreds of thousands of lines is one reply the page would read in one go,
// freezing the window for seconds. The first part comes with every hunk's
// header and is shown at once; the rest follows part by part, each reply read
// and indexed in a task of its own.
import { lineIndexOf } from "./diff/hunkLineIndex";
import * as git from "./gitApi";
import { nextTask } from "../lib/nextTask";
import type { DiffHunk, DiffResult, FileDiff, FileWithChanges, LocalFileDiffHead } from "./types";

/** Lines of the first part: the first screens and far more. */
export const HEAD_LINES = 5000;
/** Lines of each further part: about half a megabyte of reply, read by the page in a few milliseconds. */
export const PART_LINES = 5000;

export interface DiffPartsReading<Head> {
  /** Called with the diff's first part when more follows. */
  onHead?: (head: Head) => void;
  /** Asked before each further part: false ends the reading (the diff is no longer wanted). */
  wanted?: () => boolean;
}

/** The head's diff with the rest kept under `token` read in; null when no longer wanted. */
async function readRest(head: FileDiff, rest: { token: string; lines: number }, wanted: () => boolean): Promise<FileDiff | null> {
  const lines = head.hunks.map((h) => [...h.lines]);
  for (let read = 0; read < rest.lines; ) {
    if (!wanted()) return null;
    const part = await git.apiGetFileDiffLines(rest.token, HEAD_LINES + read, PART_LINES);
    // The reply was read in the task that brought it; its lines are taken in the next.
    await nextTask();
    let count = 0;
    for (const piece of part.hunks) {
      const into = lines[piece.hunk];
      for (const line of piece.lines) into.push(line);
      count += piece.lines.length;
      // Indexed with its part, so the whole diff is shown without walking all its lines at once.
      lineIndexOf(into);
    }
    // A reply without lines would be asked for again for ever: fail with the store's own text.
    if (count === 0) return Promise.reject(undefined);
    read += count;
  }
  const hunks: DiffHunk[] = head.hunks.map((h, i) => ({ ...h, lines: lines[i] }));
  return { ...head, hunks };
}

/** A commit's file diff whole, or null when reading was given up because it was no longer wanted. */
export async function readFileDiff(
  path: string,
  commit: string,
  filePath: string,
  isMerge: boolean,
  { onHead, wanted = () => true }: DiffPartsReading<FileDiff> = {},
): Promise<FileDiff | null> {
  const { diff, rest } = await git.apiGetFileDiffHead(path, commit, filePath, isMerge, HEAD_LINES);
  if (!rest) return diff;
  onHead?.(diff);
  return readRest(diff, rest, wanted);
}

/** A working-tree file's staged or unstaged diff whole, or null when it was no longer wanted. */
export async function readLocalFileDiff(
  path: string,
  filePath: string,
  staged: boolean,
  reading: DiffPartsReading<DiffResult> = {},
): Promise<DiffResult | null> {
  return localFileDiffWhole(await git.apiGetLocalFileDiffHead(path, filePath, staged, HEAD_LINES), reading);
}

/** A working-tree file's diff whole from its first part (as a reply brought it), or null when it was no longer wanted. */
export async function localFileDiffWhole(
  { diff, rest }: LocalFileDiffHead,
  { onHead, wanted = () => true }: DiffPartsReading<DiffResult> = {},
): Promise<DiffResult | null> {
  if (!rest || diff.files.length !== 1) return diff;
  onHead?.(diff);
  const whole = await readRest(diff.files[0], rest, wanted);
  return whole && { ...diff, files: [whole] };
}

/** A working-tree file's lines with their changes whole, or null when it was no longer wanted. */
export async function readFileWithChanges(
  path: string,
  filePath: string,
  staged: boolean,
  { onHead, wanted = () => true }: DiffPartsReading<FileWithChanges> = {},
): Promise<FileWithChanges | null> {
  const { content, rest } = await git.apiGetFileWithChangesHead(path, filePath, staged, HEAD_LINES);
  if (!rest) return content;
  onHead?.(content);
  const lines = [...content.lines];
  while (lines.length - content.lines.length < rest.lines) {
    if (!wanted()) return null;
    const part = await git.apiGetFileWithChangesLines(rest.token, lines.length, PART_LINES);
    await nextTask();
    // A reply without lines would be asked for again for ever: fail with the store's own text.
    if (part.length === 0) return Promise.reject(undefined);
    for (const line of part) lines.push(line);
  }
  return { ...content, lines };
}
