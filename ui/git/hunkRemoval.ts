// The diff a file shows once one of its hunks was staged, unstaged or
// discarded, worked out from the diff already shown instead of reading and
// parsing the whole file's diff again: the hunk goes, and the hunks after it
// move by the lines it added or removed on the side the command changed.
import { formatHunkHeader } from "./diff/hunkHeader";
import type { DiffHunk, DiffLine, DiffResult, FileStatus, WorkingDirStatus } from "./types";

/**
 * The side of the shown diff that the command rewrote: staging a hunk of the
 * unstaged diff changes its old side (the index); unstaging a hunk of the
 * staged diff, or discarding one of the unstaged diff, changes its new side.
 */
export type ChangedSide = "old" | "new";

function shiftLine(line: DiffLine, side: ChangedSide, by: number): DiffLine {
  if (side === "old") return line.old_line_no === null ? line : { ...line, old_line_no: line.old_line_no + by };
  return line.new_line_no === null ? line : { ...line, new_line_no: line.new_line_no + by };
}

function shiftHunk(hunk: DiffHunk, side: ChangedSide, by: number): DiffHunk {
  const lines = hunk.lines.map((line) => shiftLine(line, side, by));
  return side === "old" ? { ...hunk, old_start: hunk.old_start + by, lines } : { ...hunk, new_start: hunk.new_start + by, lines };
}

/**
 * `diff` (one file's diff) without its hunk `index`, or null when that hunk is
 * not the one with `header` or no hunk would be left: the caller then reads
 * the diff again.
 */
export function withoutHunk(diff: DiffResult, index: number, header: string, side: ChangedSide): DiffResult | null {
  if (diff.files.length !== 1) return null;
  const file = diff.files[0];
  const hunk = file.hunks[index];
  if (!hunk || file.hunks.length < 2 || formatHunkHeader(hunk) !== header) return null;
  // Staging moves the old side by what the hunk adds; undoing it moves the new side back by as much.
  const grown = hunk.new_lines - hunk.old_lines;
  const by = side === "old" ? grown : -grown;
  const added = hunk.lines.reduce((n, l) => n + (l.line_type === "add" ? 1 : 0), 0);
  const removed = hunk.lines.reduce((n, l) => n + (l.line_type === "remove" ? 1 : 0), 0);
  const hunks = [
    ...file.hunks.slice(0, index),
    ...file.hunks.slice(index + 1).map((h) => (by === 0 ? h : shiftHunk(h, side, by))),
  ];
  const additions = Math.max(0, file.additions - added);
  const deletions = Math.max(0, file.deletions - removed);
  return {
    ...diff,
    files: [{ ...file, hunks, additions, deletions }],
    stats: { ...diff.stats, insertions: additions, deletions },
  };
}

/** The hunk headers of a unified diff's text, in git's own form. */
export function patchHunkHeaders(patch: string): string[] {
  const headers: string[] = [];
  for (const match of patch.matchAll(/^@@ -(\d+(?:,\d+)?) \+(\d+(?:,\d+)?) @@/gm)) headers.push(`@@ -${match[1]} +${match[2]} @@`);
  return headers;
}

export type HunkCommand = "stage" | "unstage" | "discard";

/**
 * The working-tree status once one hunk of `path` was acted on, while other
 * hunks of it are left in the list it was shown from: staging puts a file
 * that was only changed in the working tree into the staged list as
 * modified, unstaging puts it into the unstaged list as modified, and
 * discarding moves nothing. Null when the outcome is not that plain (the file
 * is missing from its list, or is not a modification there).
 */
export function statusAfterHunk(status: WorkingDirStatus | null, path: string, command: HunkCommand): WorkingDirStatus | null {
  if (!status) return null;
  const from = command === "unstage" ? status.staged : status.unstaged;
  const entry = from.find((f) => f.path === path);
  if (!entry) return null;
  if (command === "discard") return status;
  if (command === "stage" && entry.status !== "modified") return null;
  const to = command === "stage" ? status.staged : status.unstaged;
  if (to.some((f) => f.path === path)) return status;
  const added: FileStatus = { path, status: "modified", staged: command === "stage", ...(entry.raw_path ? { raw_path: entry.raw_path } : {}) };
  const at = to.findIndex((f) => f.path > path);
  const list = at < 0 ? [...to, added] : [...to.slice(0, at), added, ...to.slice(at)];
  return command === "stage" ? { ...status, staged: list } : { ...status, unstaged: list };
}
