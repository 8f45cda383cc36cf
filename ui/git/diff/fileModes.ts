// git's file modes as the diff header tells them.
import type { FileDiff } from "../types";

export type FileKind = "file" | "symlink" | "submodule";

export function fileKind(mode: string): FileKind {
  if (mode.startsWith("12")) return "symlink";
  if (mode.startsWith("16")) return "submodule";
  return "file";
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
