// git's file modes as the diff header tells them.
import type { FileDiff } from "../types";

export type FileKind = "file" | "symlink" | "submodule";

export function fileKind(mode: string): FileKind {
  if (mode.startsWith("12")) return "symlink";
  if (mode.startsWith("16")) return "submodule";
  return "file";
}

const SUBMODULE_POINTER = /^Subproject commit [0-9a-f]{7,64}(-dirty)?$/;

/** A submodule's pointer change is its old and new commit: at most two lines. */
const MOST_POINTER_LINES = 2;

/**
 * What a changed entry is: its mode says so when the diff gave one; a
 * submodule's pointer change is known by git's "Subproject commit" lines.
 */
export function changedFileKind(file: Pick<FileDiff, "old_mode" | "new_mode" | "mode" | "hunks">): FileKind {
  const mode = file.new_mode ?? file.old_mode ?? file.mode;
  if (mode) return fileKind(mode);
  let count = 0;
  for (const hunk of file.hunks) {
    count += hunk.lines.length;
    if (count > MOST_POINTER_LINES) return "file";
  }
  return count > 0 && file.hunks.every((hunk) => hunk.lines.every((line) => SUBMODULE_POINTER.test(line.content))) ? "submodule" : "file";
}

export interface ModeChange {
  from: string;
  to: string;
  /** The kind of file changed too (a link replaced by a file, say). */
  typeChanged: boolean;
}

export function modeChange(file: Pick<FileDiff, "old_mode" | "new_mode">): ModeChange | undefined {
  const { old_mode: from, new_mode: to } = file;
  if (!from || !to || from === to) return undefined;
  return { from, to, typeChanged: fileKind(from) !== fileKind(to) };
}
