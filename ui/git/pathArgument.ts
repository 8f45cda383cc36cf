import type { CommitFile, WorkingDirStatus } from "./types";

/**
 * A file name that is not valid UTF-8 reaches the page with U+FFFD in it, which
 * names no file. The back-end sends its byte form beside it (`raw_path`): a NUL,
 * which no real path holds, then the name with "%XX" for each byte that is not
 * UTF-8 and for "%". Lists and views show and key files by their name; commands
 * that read or change a file get the form these helpers give.
 */
const BYTE_FORM_MARK = "\u0000";

/** The path a command gets for a listed file: its byte form when it has one. */
export const pathArgument = (entry: { path: string; raw_path?: string }) => entry.raw_path ?? entry.path;

/** The command path of a working-tree file the lists show as `shown`. */
export function localPathArgument(status: WorkingDirStatus | null, shown: string): string {
  if (!status) return shown;
  for (const list of [status.unstaged, status.staged, status.conflicted ?? []]) {
    const raw = list.find((entry) => entry.path === shown && entry.raw_path)?.raw_path;
    if (raw) return raw;
  }
  const index = status.untracked.indexOf(shown);
  return (index >= 0 && status.untracked_raw_paths?.[String(index)]) || shown;
}

/** The command path of a commit's file shown as `shown`. */
export const commitPathArgument = (files: CommitFile[], shown: string) =>
  files.find((file) => file.path === shown && file.raw_path)?.raw_path ?? shown;

/** The absolute path of a repository file for the commands that take one (editor, file manager). */
export function joinedPathArgument(repoPath: string, argument: string): string {
  if (!argument.startsWith(BYTE_FORM_MARK)) return `${repoPath}/${argument}`;
  return `${BYTE_FORM_MARK}${repoPath.replaceAll("%", "%25")}/${argument.slice(1)}`;
}
