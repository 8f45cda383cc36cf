// The repository store's own records and state.
import type { FailurePlace } from "./failurePlace";
import type { ChangingOperation, RepoChange } from "./repoChanges";
import type { SecretFinding } from "../secrets/secretScan";
import type { NetworkOptions } from "./gitApi";
import type { NetworkKind } from "./operationFailure";
import { repositoryKey } from "./repositoryKey";
import { CommitHistory } from "./commitHistory";
import type { UnreachableReason } from "./unreachableRepos";
import type {
  CommitsOnlyOnHead,
  AheadBehind,
  Branch,
  BranchHeads,
  BranchTracking,
  CommitFile,
  DiffResult,
  FileDiff,
  FileWithChanges,
  KeptWork,
  LfsLock,
  LfsStatus,
  Remotes,
  RepoState,
  StashEntry,
  Submodule,
  Tag,
  WorkingDirStatus,
} from "./types";

export interface RepoEntry {
  id: string;
  name: string;
  path: string;
  currentBranch: string;
  isDirty: boolean;
  lastOpened: Date;
  parentRepoId: string | null;
  submodulePath: string | null;
}

export interface HistoryCommit {
  hash: string;
  shortHash: string;
  message: string;
  author: string;
  authorEmail: string;
  date: string;
  parents: string[];
}

/** The working-tree list a file was selected from, which decides the diff it shows. */
export type LocalFileList = "staged" | "unstaged" | "untracked" | "conflicted";

/** A side of a conflict: ours is the branch checked out ("mine"), theirs the one merged in. */
export type ConflictSide = "ours" | "theirs";

export type MainPanelTab = "local" | "commits";

/**
 * A command that talks to a remote, running in one repository, with git's
 * latest progress line. A repository runs one git remote command at a time
 * (slot "git"); its Git LFS server calls (slot "lfs") run one of each kind.
 */
export interface NetworkOperation {
  id: string;
  kind: NetworkKind;
  progress: string | null;
}

export type NetworkSlot = "git" | "lfs";

/** The networkOperations key of a repository's git slot, or of one kind of its LFS calls. */
export function networkKey(path: string, slot: "git" | NetworkKind): string {
  return `${repositoryKey(path)}\n${slot}`;
}

/** The kinds of Git LFS server call, each with its own turn. */
export const LFS_KINDS = ["lfsLocks", "lfsLock", "lfsUnlock", "lfsPull"] as const satisfies readonly NetworkKind[];

export interface RemovedRef {
  /** "reset": HEAD moved by Reset to Here, `hash` the commit it was on. */
  kind: "branch" | "remoteBranch" | "stash" | "tag" | "reset";
  /** The branch or tag name, the stash entry's message, or the reset's mode. */
  name: string;
  /** For "remoteBranch": the remote the branch was deleted on. */
  remote?: string;
  hash: string;
}

/** What moves HEAD away: a checkout of a branch or a commit, a new branch checked out at `from`, a reset. */
export type LeavingTarget =
  | { kind: "branch"; name: string }
  | { kind: "commit"; name: string }
  | { kind: "newBranch"; name: string; from?: string }
  | { kind: "reset"; name: string; mode: string };

export interface LeavingDetached {
  target: LeavingTarget;
  found: CommitsOnlyOnHead;
}

export interface RepoFields {
  repositories: RepoEntry[];
  /** Entries whose folder could not be opened, by entry id, with the reason; not persisted. */
  unreachableRepos: Record<string, UnreachableReason>;
  currentRepo: RepoEntry | null;
  lastOpenedRepoPath: string | null;
  branches: Branch[];
  /** False until the current repository's branches have come (or failed to), so "no branches" is not said while they load. */
  branchesLoaded: boolean;
  /** The loaded history, held compactly; rows are read through it. */
  commits: CommitHistory;
  rawCommitCount: number;
  hasMoreCommits: boolean;
  branchHeads: BranchHeads;
  branchTracking: Record<string, BranchTracking>;
  aheadBehind: AheadBehind | null;
  /** The remotes and the one the branch tracks; null until read, or when they could not be. */
  remotes: Remotes | null;
  /** The last push that succeeded, until the next remote command starts. */
  pushNotice: { branch: string; remote: string } | null;
  submodules: Submodule[];
  workingDirStatus: WorkingDirStatus | null;
  secretFindings: SecretFinding[];
  /** Untracked files the last scan could not read as text (binary, too large, past its count): no agent reads them. */
  secretUnscannedPaths: string[];
  stashes: StashEntry[];
  tags: Tag[];
  /** False until the current repository's tags have come (or failed to), so "no tags" is not said while they load. */
  tagsLoaded: boolean;
  repoOperationState: RepoState | null;
  lfsStatus: LfsStatus | null;
  lfsLocks: LfsLock[];
  /** Why the last read of the locks failed, worded; null once one succeeds. */
  lfsLocksError: string | null;
  selectedCommit: HistoryCommit | null;
  selectedCommits: HistoryCommit[];
  anchorCommit: HistoryCommit | null;
  selectedBranch: string | null;
  focusCommitHash: string | null;
  /** The branch or tag whose commit the history is being paged in to reach, while it is. */
  pagingToRef: string | null;
  commitFiles: CommitFile[];
  selectedDiffFile: string | null;
  collapsedDiffFolders: Set<string>;
  currentDiff: DiffResult | null;
  fileDiffCache: Map<string, FileDiff>;
  selectedLocalFile: string | null;
  selectedLocalList: LocalFileList | null;
  localFileDiff: DiffResult | null;
  fullFileContent: FileWithChanges | null;
  collapsedBranchFolders: Set<string>;
  mainPanelTab: MainPanelTab;
  /** The running network operations, by networkKey of their repository and slot. */
  networkOperations: Record<string, NetworkOperation>;
  /** git's text when the last pull stopped on diverged branches, until the user chooses. */
  divergedPull: string | null;
  /** The branch or stash entry just deleted, with the commit that brings it back, until dismissed. */
  removedRef: RemovedRef | null;
  /** The stash entry the last abort kept work in, while its notice is shown. */
  keptWork: KeptWork | null;
  /** A checkout held back because it would leave commits on no branch, until the user chooses. */
  leavingDetached: LeavingDetached | null;
  /** True while a repository-changing action of the current repository runs. */
  isLoading: boolean;
  /** True while a repository is being opened (Add Repository waits for it). */
  isOpeningRepository: boolean;
  /** True while the current repository's first history page is read. */
  isLoadingCommits: boolean;
  /** True while the selected local file's diff is read. */
  isLoadingLocalDiff: boolean;
  isLoadingMore: boolean;
  isLoadingFiles: boolean;
  isLoadingFileDiff: boolean;
  isSubmodulesLoading: boolean;
  error: string | null;
  /** Where `error` shows (ui/git/failurePlace.ts). */
  errorPlace: FailurePlace;
  /** Counts the operations that succeeded: a failure shown where its action was is cleared by the next success. */
  succeededOperations: number;
}

export interface RepoActions {
  openFolder(): Promise<void>;
  openRepoByPath(path: string): Promise<void>;
  restoreLastRepo(): Promise<void>;
  openSubmodule(submodulePath: string): Promise<void>;
  navigateToParent(): Promise<void>;
  removeRepository(id: string): void;
  /** Asks for the folder an unreachable entry moved to and puts it in the entry's place. */
  locateRepository(id: string): Promise<void>;

  fetchBranches(): Promise<void>;
  fetchCommits(): Promise<void>;
  /** Loads the next page of the history; `pageSize` lets a caller that needs to go far take larger steps. */
  loadMoreCommits(pageSize?: number): Promise<void>;
  fetchSubmodules(): Promise<void>;
  /** `scanSecrets: false` when the change left the working tree's diff against HEAD as it was. */
  fetchWorkingDirStatus(options?: { scanSecrets?: boolean }): Promise<void>;
  runSecretDetection(): Promise<void>;
  fetchStashes(): Promise<void>;
  fetchBranchTracking(): Promise<void>;
  fetchAheadBehind(): Promise<void>;
  fetchRemotes(): Promise<void>;
  fetchTags(): Promise<void>;
  fetchRepoState(): Promise<void>;
  fetchLfsStatus(): Promise<void>;

  selectCommit(commit: HistoryCommit): Promise<void>;
  fetchFileDiff(hash: string, filePath: string, isMerge: boolean): Promise<void>;
  toggleCommitSelection(commit: HistoryCommit): void;
  setSelectedCommits(commits: HistoryCommit[]): void;
  setAnchorCommit(commit: HistoryCommit | null): void;
  /** Selects the commit of a branch or tag, paging the history in first when it is further down. */
  focusCommitByRef(ref: string): Promise<void>;
  clearFocusCommit(): void;
  toggleDiffFolder(path: string): void;
  toggleBranchFolder(path: string): void;
  setMainPanelTab(tab: MainPanelTab): void;
  /** Shows `error` at `place` (the header's line when left out), or clears it. */
  setError(error: string | null, place?: FailurePlace): void;
}

export interface RepoOperations {
  /** `list`: the list the user picked the file from; left out, the file's earlier list while it still holds the file. */
  selectLocalFile(path: string, list?: LocalFileList): Promise<void>;
  /** After a new status: a selected file that left its list shows the list now holding it, or leaves the pane. */
  followLocalSelection(): Promise<void>;
  /** The pane's file as it is on disk now: a diff that no longer matches the file's is read again. */
  reloadShownLocalFile(): Promise<void>;
  /** Reads the branch list and the current branch again (HEAD may have moved outside the program). */
  refreshHead(): Promise<void>;
  /** Reads again what `changes` may have changed in the current repository. */
  readAgain(changes: readonly RepoChange[]): Promise<void>;
  /** `dropping`: the files whose staged lines kept nowhere else the user agreed to lose (the back-end refuses to drop any other). */
  stageFile(path: string, dropping?: string[]): Promise<void>;
  /** Settles a conflicted file with our side's or their side's version whole, and stages it. */
  takeConflictSide(path: string, side: ConflictSide): Promise<void>;
  /** `dropping`: the staged versions the user agreed to lose (the back-end refuses to drop any other). */
  unstageFile(path: string, dropping?: string[]): Promise<void>;
  stageAllFiles(dropping?: string[]): Promise<void>;
  unstageAllFiles(dropping?: string[]): Promise<void>;
  discardFileChanges(path: string): Promise<void>;
  discardAllUnstaged(): Promise<void>;
  /** `dropping`: as for stageFile, the hunk's file when the user agreed. */
  stageHunk(path: string, hunkIndex: number, header: string, dropping?: string[]): Promise<void>;
  unstageHunk(path: string, hunkIndex: number, header: string, dropping?: string[]): Promise<void>;
  discardHunk(path: string, hunkIndex: number, header: string): Promise<void>;
  deleteUntrackedFiles(paths: string[]): Promise<void>;
  /** Resolves to true when the commit was made. */
  createCommit(message: string): Promise<boolean>;
  /** Refused while the last commit is not `expectedHead` (the one whose message the box loaded). */
  amendCommit(message: string, expectedHead?: string): Promise<boolean>;
  addToGitignore(pattern: string): Promise<void>;
  stashSingleFile(path: string): Promise<void>;

  /** `leaveCommits`: go on although commits of a detached HEAD are left on no branch. */
  checkoutBranch(name: string, leaveCommits?: boolean): Promise<void>;
  /** `leaveCommits`: go on although commits of a detached HEAD are left on no branch. */
  createBranch(name: string, from?: string, leaveCommits?: boolean): Promise<void>;
  deleteBranch(name: string, force: boolean): Promise<void>;
  renameBranch(oldName: string, newName: string): Promise<void>;
  mergeBranch(name: string): Promise<void>;
  /** `dropping`: the staged resolutions the user was told the abort throws away (see apiListMergeAbortWouldDrop). */
  abortMerge(dropping?: string[]): Promise<void>;
  rebaseBranch(onto: string): Promise<void>;
  abortRebase(): Promise<void>;
  continueRebase(): Promise<void>;
  abortAm(): Promise<void>;
  continueAm(): Promise<void>;
  cherryPick(hash: string, mainline?: number): Promise<void>;
  abortCherryPick(): Promise<void>;
  continueCherryPick(): Promise<void>;
  revertCommit(hash: string, mainline?: number): Promise<void>;
  abortRevert(): Promise<void>;
  /** `leaveCommits`: go on although commits of a detached HEAD are left on no branch. */
  resetToCommit(hash: string, mode: string, leaveCommits?: boolean): Promise<void>;
  checkoutCommit(hash: string, leaveCommits?: boolean): Promise<void>;
  /** The held-back checkout, now (after a branch was made for the commits, or to leave them). */
  continueLeavingDetached(): Promise<void>;
  dismissLeavingDetached(): void;
  /** Recreates the deleted branch at its commit, or stores the dropped stash entry again. */
  undoRemovedRef(): Promise<void>;
  dismissRemovedRef(): void;
  dismissKeptWork(): void;
  /** Stashes the changes; untracked files too only when `includeUntracked` is true. */
  stash(message?: string, includeUntracked?: boolean): Promise<void>;
  popStash(index: number): Promise<void>;
  applyStash(index: number): Promise<void>;
  dropStash(index: number): Promise<void>;
  createTag(name: string, hash?: string, message?: string): Promise<void>;
  deleteTag(name: string, deleteRemote?: boolean): Promise<void>;
  lockLfsFile(path: string): Promise<void>;
  unlockLfsFile(path: string, force?: boolean): Promise<void>;
  initSubmodule(submodulePath?: string): Promise<void>;
  updateSubmodule(submodulePath: string): Promise<void>;
}

export interface NetworkActions {
  fetch(): Promise<void>;
  /** `mode` joins diverged branches for this pull only; left out, git's configuration decides. */
  pull(mode?: "merge" | "rebase"): Promise<void>;
  push(): Promise<void>;
  pushTag(name: string): Promise<void>;
  /**
   * Reads the locks from the LFS server; a failure empties them and fills `lfsLocksError`.
   * Asked for while a read runs, it waits for that read; `afterChange` (a lock or unlock
   * just made) has one more read follow a running read that succeeded.
   */
  fetchLfsLocks(options?: { afterChange?: boolean }): Promise<void>;
  /** Downloads the Git LFS files of the checked-out commit; a failure is thrown to the caller. */
  pullLfsFiles(): Promise<void>;
  /** Deletes a branch of the remote; a failure is thrown to the dialog that asked. */
  deleteRemoteBranch(remote: string, branch: string): Promise<void>;
  /**
   * Runs one command on the current repository in the slot's turn, with its
   * progress and Cancel; then reads again what `operation` changes, as the table
   * of changes says, on success and on failure. A failure, worded, goes
   * to the header's error line or, with `rethrow`, to the caller. True when it
   * ran and succeeded; false when it failed or the slot was busy.
   */
  runNetwork(
    kind: NetworkKind,
    command: (path: string, network: NetworkOptions) => Promise<unknown>,
    options: { slot?: NetworkSlot; operation?: ChangingOperation; rethrow?: boolean },
  ): Promise<boolean>;
  /** Ends the current repository's running git remote command, or its LFS call of that kind. */
  cancelNetworkOperation(slot?: "git" | NetworkKind): Promise<void>;
  dismissDivergedPull(): void;
  dismissPushNotice(): void;
}

export type RepoStoreState = RepoFields & RepoActions & RepoOperations & NetworkActions;

/** The fields that switching the current repository sets back to their start values. */
export function perRepositoryStart() {
  return {
    branches: [] as Branch[],
    branchesLoaded: false,
    commits: CommitHistory.empty(),
    rawCommitCount: 0,
    branchHeads: {} as BranchHeads,
    branchTracking: {} as Record<string, BranchTracking>,
    aheadBehind: null as AheadBehind | null,
    remotes: null as Remotes | null,
    pushNotice: null as { branch: string; remote: string } | null,
    submodules: [] as Submodule[],
    workingDirStatus: null as WorkingDirStatus | null,
    secretFindings: [] as SecretFinding[],
    secretUnscannedPaths: [] as string[],
    stashes: [] as StashEntry[],
    tagsLoaded: false,
    lfsStatus: null as LfsStatus | null,
    lfsLocks: [] as LfsLock[],
    lfsLocksError: null as string | null,
    selectedCommit: null as HistoryCommit | null,
    selectedCommits: [] as HistoryCommit[],
    anchorCommit: null as HistoryCommit | null,
    commitFiles: [] as CommitFile[],
    selectedDiffFile: null as string | null,
    collapsedDiffFolders: new Set<string>(),
    currentDiff: null as DiffResult | null,
    fileDiffCache: new Map<string, FileDiff>(),
    selectedLocalFile: null as string | null,
    selectedLocalList: null as LocalFileList | null,
    localFileDiff: null as DiffResult | null,
    fullFileContent: null as FileWithChanges | null,
    isLoadingFiles: false,
    isLoadingFileDiff: false,
    divergedPull: null as string | null,
    removedRef: null as RemovedRef | null,
    keptWork: null as KeptWork | null,
    leavingDetached: null as LeavingDetached | null,
    isLoadingLocalDiff: false,
  };
}

export function repoStartState(): RepoFields {
  return {
    ...perRepositoryStart(),
    repositories: [],
    unreachableRepos: {},
    currentRepo: null,
    lastOpenedRepoPath: null,
    hasMoreCommits: true,
    tags: [],
    repoOperationState: null,
    selectedBranch: null,
    focusCommitHash: null,
    pagingToRef: null,
    collapsedBranchFolders: new Set<string>(),
    mainPanelTab: "local",
    networkOperations: {},
    isLoading: false,
    isOpeningRepository: false,
    isLoadingCommits: false,
    isLoadingMore: false,
    isSubmodulesLoading: false,
    error: null,
    errorPlace: "header",
    succeededOperations: 0,
  };
}
