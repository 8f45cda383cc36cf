// The working-tree status with one file's entries replaced by the ones git gave
// for that file alone (a hunk command's reply), the other files' entries kept as
// they are and in their order: the lists follow git without reading every file's
// status again.
import type { FileStatus, WorkingDirStatus } from "./types";

/** The status reply's entry as the lists keep it. */
export function statusEntry(f: FileStatus): FileStatus {
  const entry: FileStatus = { path: f.path, status: f.status, staged: f.staged, conflicted: f.conflicted === true };
  return f.raw_path ? { ...entry, raw_path: f.raw_path } : entry;
}

/** A conflicted entry also keeps git's pair of unmerged codes and what the file holds, which its row says. */
export function conflictEntry(f: FileStatus): FileStatus {
  return {
    ...statusEntry(f),
    ...(f.conflict ? { conflict: f.conflict } : {}),
    ...(f.conflict_content ? { conflict_content: f.conflict_content } : {}),
    ...(f.renames ? { renames: f.renames } : {}),
  };
}

/** A status reply as the store keeps it. */
export function statusFromReply(status: WorkingDirStatus): WorkingDirStatus {
  return {
    staged: status.staged.map(statusEntry),
    unstaged: status.unstaged.map(statusEntry),
    untracked: status.untracked,
    conflicted: (status.conflicted ?? []).map(conflictEntry),
    ...(status.untracked_raw_paths ? { untracked_raw_paths: status.untracked_raw_paths } : {}),
  };
}

/**
 * git's order of paths, the order of their UTF-8 bytes: the order of code points,
 * which UTF-16 units keep except that a surrogate (a code point above U+FFFF)
 * sorts after U+E000 to U+FFFF.
 */
export function gitPathOrder(a: string, b: string): number {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) {
    const x = a.charCodeAt(i);
    const y = b.charCodeAt(i);
    if (x === y) continue;
    const lift = (u: number) => (u < 0xd800 ? u : u < 0xe000 ? u + 0x2000 : u - 0x800);
    return lift(x) - lift(y);
  }
  return a.length - b.length;
}

function replaced(list: FileStatus[], path: string, entries: FileStatus[]): FileStatus[] {
  const at = list.findIndex((f) => f.path === path);
  const rest = at < 0 ? list : list.filter((f) => f.path !== path);
  if (entries.length === 0) return rest;
  // Where the file stood, else where git's order puts it.
  let place = at < 0 ? rest.findIndex((f) => gitPathOrder(f.path, path) > 0) : at;
  if (place < 0) place = rest.length;
  return [...rest.slice(0, place), ...entries, ...rest.slice(place)];
}

/**
 * `status` with the entries of `path` taken from `own` (the status of that file
 * alone). Null when the untracked list is concerned, whose names that are not
 * UTF-8 are kept by their place in it: the whole status is read again then.
 */
export function withFileEntries(status: WorkingDirStatus | null, path: string, own: WorkingDirStatus): WorkingDirStatus | null {
  if (!status) return null;
  if (own.untracked.length > 0 || status.untracked.includes(path)) return null;
  const pick = (list: FileStatus[] | undefined) => (list ?? []).filter((f) => f.path === path);
  return {
    ...status,
    staged: replaced(status.staged, path, pick(own.staged)),
    unstaged: replaced(status.unstaged, path, pick(own.unstaged)),
    conflicted: replaced(status.conflicted ?? [], path, pick(own.conflicted)),
  };
}
