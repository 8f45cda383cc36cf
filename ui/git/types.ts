// Records of git data as the back-end writes them (snake_case keys kept).

export interface RepoInfo {
  path: string;
  name: string;
  current_branch: string;
  is_dirty: boolean;
}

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

export interface Commit {
  hash: string;
  short_hash: string;
  message: string;
  author: string;
  author_email: string;
  date: string;
  parents: string[];
}

/** The last commit's full message and the commit it was read from. */
export interface HeadMessage {
  hash: string;
  message: string;
}

export interface ShaRef {
  sha: string;
}

export interface GraphAuthor {
  name: string;
  date: string;
  email: string;
}

export interface GraphCommitInfo {
  author: GraphAuthor;
  message: string;
}

export interface GraphCommit {
  sha: string;
  commit: GraphCommitInfo;
  parents: ShaRef[];
}

/** Full commit id to its labels: branch names, "remote:…", "tag:…", "HEAD", stash selectors. */
export type BranchHeads = Record<string, string[]>;

export type ConflictContent = "text" | "binary" | "lfs" | "submodule";

export interface FileStatus {
  path: string;
  status: string;
  staged: boolean;
  /** Unmerged: listed in `conflicted` only (the back-end always says; records built in the page may leave it out). */
  conflicted?: boolean;
  /** A conflicted entry's pair of git's unmerged status codes ("UU", "AA", "DD", "AU", "UA", "DU", "UD"). */
  conflict?: string;
  /**
   * What a conflicted entry holds: git's text merge with markers, content git left as
   * mine whole (binary), git's text merge of two Git LFS pointers, or two commits of a
   * submodule. The last three are settled by keeping one side (left out: text).
   */
  conflict_content?: ConflictContent;
  /** The byte form of a name that is not UTF-8 (`path` shows it with U+FFFD): what commands get (see pathArgument). */
  raw_path?: string;
}

export interface WorkingDirStatus {
  staged: FileStatus[];
  unstaged: FileStatus[];
  untracked: string[];
  /** Files git could not merge, in neither other list until they are marked resolved (left out: none). */
  conflicted?: FileStatus[];
  /** The byte forms of untracked names that are not UTF-8, by their index in `untracked` (left out: none). */
  untracked_raw_paths?: Record<string, string>;
}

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

export interface CommitFile {
  path: string;
  status: string;
  additions: number;
  deletions: number;
  is_binary: boolean;
  /** The byte form of a name that is not UTF-8 (see pathArgument). */
  raw_path?: string;
}

export interface DiffLine {
  line_type: "add" | "remove" | "context";
  content: string;
  old_line_no: number | null;
  new_line_no: number | null;
}

export interface DiffHunk {
  old_start: number;
  old_lines: number;
  new_start: number;
  new_lines: number;
  lines: DiffLine[];
  /** Set when a removed line and its paired added line differ only in a carriage return at the end. */
  line_endings?: { from: "LF" | "CRLF"; to: "LF" | "CRLF" };
}

export interface FileDiff {
  path: string;
  status: string;
  additions: number;
  deletions: number;
  hunks: DiffHunk[];
  old_path: string | null;
  is_binary: boolean;
  /** The file modes before and after (100644, 100755, 120000), sent only when they differ. */
  old_mode?: string;
  new_mode?: string;
  /** The one mode when it did not change (a link whose target changed), where the diff gives it. */
  mode?: string;
}

/** A file's diff with only its first lines; the rest is kept by the back-end under `rest.token`. */
export interface FileDiffHead {
  diff: FileDiff;
  rest: { token: string; lines: number } | null;
}

/** A working-tree file's diff with only its first lines, as `FileDiffHead`; its totals are the whole diff's. */
export interface LocalFileDiffHead {
  diff: DiffResult;
  rest: { token: string; lines: number } | null;
}

/**
 * What a hunk command left of its file: its entries in the lists (the status of
 * that file alone) and the diff the pane shows next, the staged one when `staged`
 * (the list the hunk was shown from while the file is still there, else the other).
 */
export interface HunkOutcome {
  status: WorkingDirStatus;
  staged: boolean;
  diff: LocalFileDiffHead;
}

/** Lines that follow on from a `FileDiffHead`, by the index of their hunk. */
export interface DiffLinesPart {
  hunks: { hunk: number; lines: DiffLine[] }[];
}

export interface DiffResult {
  files: FileDiff[];
  stats: { files_changed: number; insertions: number; deletions: number };
}

export interface ChangedLine {
  content: string;
  change_type: "unchanged" | "removed" | "added";
  line_no: number;
}

export interface FileWithChanges {
  path: string;
  lines: ChangedLine[];
  additions: number;
  deletions: number;
}

/** A file's first lines with its changes, as `FileDiffHead`; its totals are the whole file's. */
export interface FileWithChangesHead {
  content: FileWithChanges;
  rest: { token: string; lines: number } | null;
}

export interface Branch {
  name: string;
  is_remote: boolean;
  is_current: boolean;
}

export interface Tag {
  name: string;
  hash: string;
  date: string;
  message: string;
}

export interface StashEntry {
  index: number;
  message: string;
  branch: string;
  date: string;
  /** The stash commit; sent back so that a changed stash list is refused. */
  hash: string;
}

/** The repository's remotes in git's order, and the one the checked-out branch tracks. */
export interface Remotes {
  remotes: string[];
  tracked: string | null;
}

export interface AheadBehind {
  ahead: number;
  behind: number;
}

export interface BranchTracking {
  name: string;
  upstream: string | null;
  ahead: number;
  behind: number;
  gone: boolean;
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
