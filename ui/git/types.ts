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
  LocalFileDiffHead,
  Remotes,
  RepoInfo,
  ShaRef,
  Tag,
  WorkingDirStatus,
} from "./records.generated";

export interface RepoState {
  merge_in_progress: boolean;
  rebase_in_progress: boolean;
  /** git am stopped on a mailed patch; continued and aborted with git am. */
  am_in_progress?: boolean;
  cherry_pick_in_progress: boolean;
  revert_in_progress: boolean;
  is_detached_head: boolean;
  /** The message git prepared for the commit that concludes a merge, cherry-pick or revert; empty when none. */
  merge_message?: string;
  /** What a git that did not finish left behind, or a git from outside at work here. */
  left_behind?: LeftBehind[];
}

export interface LeftBehind {
  kind: "git_at_work" | "cut_off_merge" | "cut_off_rebase_step" | "stale_lock";
  /** The files concerned, relative to the work tree. */
  paths: string[];
  /** The command line of the git at work; the rebase step that was cut off. */
  detail: string;
}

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

export interface LfsStatus {
  installed: boolean;
  version: string | null;
  repo_uses_lfs: boolean;
}

/** A writing git of the repository that has printed nothing for the read time limit and still runs. */
export interface SilentWritingGit {
  id: number;
  /** The program and its subcommand: "git commit", "git-lfs pull". */
  command: string;
}

export interface LfsLock {
  id: string;
  path: string;
  owner: string | null;
  locked_at: string | null;
  is_mine: boolean;
}

export interface Submodule {
  name: string;
  path: string;
  url: string;
  status: "uninitialized" | "conflict" | "modified" | "initialized";
  current_commit: string | null;
  expected_commit: string | null;
  is_dirty: boolean;
}

/** The per-repository review configuration kept in ".quorvane.json". */
export interface QuorvaneConfig {
  ignoreRules?: string[];
  defaultProfile?: string;
  defaultFocusAreas?: string[];
  [key: string]: unknown;
}
