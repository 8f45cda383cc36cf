// Records of git data as the back-end writes them (snake_case keys kept).
// The replies written from the back-end's field lists have their types generated
// from those lists; the rest are written here.
export type {
  AheadBehind,
  Branch,
  BranchTracking,
  ChangedLine,
  Commit,
  CommitFile,
  ConflictContent,
  ConflictRename,
  DiffHunk,
  DiffLine,
  DiffLinesPart,
  DiffResult,
  DiffResultStats,
  FileDiff,
  FileDiffHead,
  FileStatus,
  FileWithChanges,
  FileWithChangesHead,
  GraphAuthor,
  GraphCommit,
  GraphCommitInfo,
  HunkLines,
  HunkOutcome,
  LeftBehind,
  LfsLock,
  LfsStatus,
  LocalFileDiffHead,
  Remotes,
  RepoInfo,
  RepoState,
  ShaRef,
  SilentWritingGit,
  Submodule,
  Tag,
  WorkingDirStatus,
} from "./records.generated";

/** The last commit's full message and the commit it was read from. */
export interface HeadMessage {
  hash: string;
  message: string;
}

/** Full commit id to its labels: branch names, "remote:…", "tag:…", "HEAD", stash selectors. */
export type BranchHeads = Record<string, string[]>;

/** The commits a detached HEAD holds that no branch, tag or remote branch holds: the newest few, and how many in all. */
export interface CommitsOnlyOnHead {
  count: number;
  commits: { hash: string; subject: string }[];
}

/** The stash entry an abort kept the work in that it would have thrown away: its ref then, its commit, every file it holds. */
export interface KeptWork {
  ref: string;
  hash: string;
  files: string[];
}

/** A deleted tracked file whose place untracked files took; restoring it would delete them. */
export interface InTheWay {
  path: string;
  untracked: string[];
}

export interface StashEntry {
  index: number;
  message: string;
  branch: string;
  date: string;
  /** The stash commit; sent back so that a changed stash list is refused. */
  hash: string;
}

/** The per-repository review configuration kept in ".quorvane.json". */
export interface QuorvaneConfig {
  ignoreRules?: string[];
  defaultProfile?: string;
  defaultFocusAreas?: string[];
  [key: string]: unknown;
}
