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
  CommitsOnlyOnHead,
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
  HeadMessage,
  HunkLines,
  HunkOutcome,
  InTheWay,
  KeptWork,
  LeftBehind,
  LfsLock,
  LfsStatus,
  LocalFileDiffHead,
  LooseCommit,
  Remotes,
  RepoInfo,
  RepoState,
  ShaRef,
  SilentWritingGit,
  StashEntry,
  Submodule,
  Tag,
  WorkingDirStatus,
} from "../lib/records.generated";

/** Full commit id to its labels: branch names, "remote:…", "tag:…", "HEAD", stash selectors. */
export type BranchHeads = Record<string, string[]>;

/** The per-repository review configuration kept in ".quorvane.json". */
export interface QuorvaneConfig {
  ignoreRules?: string[];
  defaultProfile?: string;
  defaultFocusAreas?: string[];
  [key: string]: unknown;
}
