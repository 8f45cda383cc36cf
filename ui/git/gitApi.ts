// The page's only road to the back-end's git commands: a folder picker and one
// wrapper per command, typed by the command module (../lib/commands). Each fixes
// the command name and its argument keys, leaves out arguments given as undefined
// (so the command's default applies) and returns the reply unchanged; a failure
// rejects with the command's message.
import type { Channel } from "../lib/channel";
import { command, commandInParts, commandJsonText, type CommandArgs, type CommandArguments, type CommandName, type CommandReply } from "../lib/commands";
import { openDialog } from "../lib/plugins";
import type { ConflictSide } from "./repoTypes";
import type { QuorvaneConfig } from "./types";

/**
 * How a reply travels: whole; in parts, for the diffs of whole changes, which
 * can run to megabytes; or in parts as its unread JSON text, for such a reply
 * that is no string and is read off the main thread.
 */
type Delivery = "whole" | "parts" | "text";

function withoutUndefined<N extends CommandName>(args: CommandArgs<N>): CommandArgs<N> {
  const sent: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) {
    if (value !== undefined) sent[key] = value;
  }
  return sent as CommandArgs<N>;
}

function call<N extends CommandName>(name: N, args: CommandArgs<N>): Promise<CommandReply<N>>;
function call<N extends CommandName>(name: N, args: CommandArgs<N>, delivery: "parts"): Promise<CommandReply<N>>;
function call<N extends CommandName>(name: N, args: CommandArgs<N>, delivery: "text"): Promise<string>;
function call<N extends CommandName>(name: N, args: CommandArgs<N>, delivery: Delivery = "whole"): Promise<unknown> {
  const sent = withoutUndefined(args);
  if (delivery === "parts") return commandInParts(name, sent);
  if (delivery === "text") return commandJsonText(name, sent);
  return command(name, ...([sent] as CommandArguments<N>));
}

/** The native folder dialog; the chosen folder, or undefined when the user cancels. */
export async function pickRepositoryFolder(): Promise<string | undefined> {
  const chosen = await openDialog({ directory: true, multiple: false, title: "Select Git Repository" });
  if (Array.isArray(chosen)) return chosen[0];
  return chosen ?? undefined;
}

// Repository, history and diffs.
export const apiOpenRepository = (path: string) => call("open_repository", { path });
/** What stands at a folder that could not be opened as a repository. */
export type RepositoryFolderState = "missing" | "notFolder" | "notRepository" | "repository";
export const apiRepositoryFolderState = (path: string) => call("repository_folder_state", { path });
export const apiGetRepoInfo = (path: string) => call("get_repo_info", { path });
export const apiGetRepoState = (path: string) => call("get_repo_state", { path });
/** A page of commits of every reference, newest first; `branch` does not narrow it. */
export const apiGetCommits = (path: string, branch?: string, limit?: number, skip?: number) =>
  call("get_commits", { path, branch, limit, skip });
/** The first element of the reply is the page of commits; the second is always empty. */
export const apiGetCommitsForGraph = (path: string, limit?: number, skip?: number) =>
  call("get_commits_for_graph", { path, limit, skip });
/** The commit ids of the page `apiGetCommitsForGraph` gives for the same limit and skip. */
export const apiGetHistoryIds = (path: string, limit: number, skip: number) =>
  call("get_history_ids", { path, limit, skip });
export const apiGetBranchHeads = (path: string) => call("get_branch_heads", { path });
export const apiGetWorkingDirStatus = (path: string) => call("get_working_dir_status", { path });
/** The status as the reply's JSON text, in parts: a status of a hundred thousand files is read in slices (statusInSlices). */
export const apiGetWorkingDirStatusText = (path: string) => call("get_working_dir_status", { path }, "text");
export const apiGetCommitFiles = (path: string, commit: string) =>
  call("get_commit_files", { path, commit });
export const apiGetFileDiff = (path: string, commit: string, filePath: string, isMerge?: boolean) =>
  call("get_file_diff", { path, commit, filePath, isMerge });
/** A file's diff with its first `lineLimit` lines and where the rest is kept, for diffs too long for one reply. */
export const apiGetFileDiffHead = (path: string, commit: string, filePath: string, isMerge?: boolean, lineLimit?: number) =>
  call("get_file_diff_head", { path, commit, filePath, isMerge, lineLimit });
/** The `limit` lines after the first `skip` of a diff kept under `token`. */
export const apiGetFileDiffLines = (token: string, skip: number, limit: number) =>
  call("get_file_diff_lines", { token, skip, limit });
export const apiGetDiff = (path: string, commit?: string, isMerge?: boolean) =>
  call("get_diff", { path, commit, isMerge });
/** A commit's diff as the reply's JSON text (a `DiffResult`), for a whole commit read off the main thread. */
export const apiGetDiffJsonText = (path: string, commit?: string, isMerge?: boolean) =>
  call("get_diff", { path, commit, isMerge }, "text");
export const apiGetLocalFileDiff = (path: string, filePath: string, staged: boolean) =>
  call("get_local_file_diff", { path, filePath, staged });

export const apiGetLocalFileDiffHead = (path: string, filePath: string, staged: boolean, lineLimit?: number) =>
  call("get_local_file_diff_head", { path, filePath, staged, lineLimit });
/** The file's staged or unstaged diff as git prints it. */
export const apiGetFilePatch = (path: string, filePath: string, staged: boolean) =>
  call("get_file_patch", { path, filePath, staged });
export const apiGetFileWithChanges = (path: string, filePath: string, staged: boolean) =>
  call("get_file_with_changes", { path, filePath, staged });

export const apiGetFileWithChangesHead = (path: string, filePath: string, staged: boolean, lineLimit?: number) =>
  call("get_file_with_changes_head", { path, filePath, staged, lineLimit });

export const apiGetFileWithChangesLines = (token: string, skip: number, limit: number) =>
  call("get_file_with_changes_lines", { token, skip, limit });
export const apiGetStagedDiffRaw = (path: string) => call("get_staged_diff_raw", { path }, "parts");
/** `scope`: "unstaged", "staged", or anything else for all local changes. */
export const apiGetLocalChangesDiff = (path: string, scope: string) =>
  call("get_local_changes_diff", { path, scope }, "parts");
export const apiGetDiffRange = (path: string, fromRef: string, toRef: string) =>
  call("get_diff_range", { path, fromRef, toRef }, "parts");
export const apiGetBranchDiff = (path: string, branch: string, base: string) =>
  call("get_branch_diff", { path, branch, base }, "parts");
/** A file's bytes as base64, from the working tree when `rev` is absent. */
export const apiReadFileBase64 = (repoPath: string, filePath: string, rev?: string) =>
  call("read_file_base64", { repoPath, filePath, rev });

// Branches.
export const apiGetBranches = (path: string) => call("get_branches", { path });
export const apiCheckoutBranch = (path: string, branchName: string) =>
  call("checkout_branch", { path, branchName });
export const apiCreateBranch = (path: string, branchName: string, fromBranch: string | undefined, checkout: boolean) =>
  call("create_branch", { path, branchName, fromBranch, checkout });
/** Resolves to the commit the branch pointed at. */
export const apiDeleteBranch = (path: string, branchName: string, force: boolean) =>
  call("delete_branch", { path, branchName, force });
/** What leaving the detached HEAD would leave on no branch (nothing when HEAD is on a branch). */
/** `target`: the commit HEAD moves to, whose own history is not lost. */
export const apiListCommitsOnlyOnHead = (path: string, target?: string) =>
  call("list_commits_only_on_head", { path, target });
export const apiDeleteRemoteBranch = (path: string, remote: string, branch: string, network: NetworkOptions = {}) =>
  call("delete_remote_branch", { path, remote, branch, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
/** Pushes `commit` back to the branch name on the remote; refused when that name exists there again. */
export const apiRestoreRemoteBranch = (path: string, remote: string, branch: string, commit: string, network: NetworkOptions = {}) =>
  call("restore_remote_branch", { path, remote, branch, commit, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
export const apiGetSubmodules = (path: string) => call("get_submodules", { path });

// Working tree.
export const apiStageFile = (path: string, filePath: string, dropping?: string[]) => call("stage_file", { path, filePath, dropping });
/** Settles a conflicted file with one side's version whole (a side that deleted it deletes it) and stages it. */
export const apiTakeConflictSide = (path: string, filePath: string, side: ConflictSide) =>
  call("take_conflict_side", { path, filePath, side });
/** Settles a conflicted row that stands for renamed paths, all of them: as a side has them, or ("both") as they stand. */
export const apiSettleConflictRename = (path: string, filePath: string, settlement: ConflictSide | "both") =>
  call("settle_conflict_rename", { path, filePath, settlement });
/**
 * What staging a conflicted file as it stands would put into the merge unasked: git's conflict
 * markers, mine alone (git left mine whole and theirs would be dropped), git's text merge of two
 * Git LFS pointers, or nothing to ask about.
 */
export type MarkResolvedQuestion = "none" | "markers" | "mine_only" | "lfs_pointers";
export const apiMarkResolvedQuestion = (path: string, filePath: string) =>
  call("mark_resolved_question", { path, filePath });
/** Whether taking a side would replace edits made in the conflicted file since git wrote it. */
export const apiConflictFileHoldsEdits = (path: string, filePath: string) =>
  call("conflict_file_holds_edits", { path, filePath });
export const apiUnstageFile = (path: string, filePath: string, dropping?: string[]) => call("unstage_file", { path, filePath, dropping });
/** The staged versions in no commit and not on disk that unstaging the path (everything without one) would drop. */
export const apiListUnstageWouldDrop = (path: string, filePath?: string) => call("list_unstage_would_drop", { path, filePath });
export const apiStageAll = (path: string, dropping?: string[]) => call("stage_all", { path, dropping });
/** The files whose staged lines, in no commit and not on disk, staging the path (everything without one) would replace. */
export const apiListStageWouldDrop = (path: string, filePath?: string) => call("list_stage_would_drop", { path, filePath });
export const apiUnstageAll = (path: string, dropping?: string[]) => call("unstage_all", { path, dropping });
export const apiDiscardFileChanges = (path: string, filePath: string) =>
  call("discard_file_changes", { path, filePath });
export const apiDiscardAllChanges = (path: string) => call("discard_all_changes", { path });
/** The untracked files a discard of the file (everything when left out) keeps, because restoring would delete them. */
export const apiListUntrackedInTheWay = (path: string, filePath?: string) =>
  call("list_untracked_in_the_way", { path, filePath });
export const apiListHardResetWouldDelete = (path: string, commitHash: string) =>
  call("list_hard_reset_would_delete", { path, commitHash });
/** A hunk action runs only while the file's hunk holds the header and lines (see shownHunkLines) the user saw. */
/** `dropping`: the file, when the user agreed to lose staged lines kept nowhere else (see apiListHunkWouldDrop). */
export const apiStageHunk = (path: string, filePath: string, hunkIndex: number, expectedHeader?: string, expectedLines?: string[], dropping?: string[]) =>
  call("stage_hunk", { path, filePath, hunkIndex, expectedHeader, expectedLines, dropping });
export const apiUnstageHunk = (path: string, filePath: string, hunkIndex: number, expectedHeader?: string, expectedLines?: string[], dropping?: string[]) =>
  call("unstage_hunk", { path, filePath, hunkIndex, expectedHeader, expectedLines, dropping });
/** The file, when staging (unstaging with `unstage`) the hunk would take staged lines in no commit and not on disk out of the index. */
export const apiListHunkWouldDrop = (path: string, filePath: string, hunkIndex: number, expectedHeader: string, unstage: boolean) =>
  call("list_hunk_would_drop", { path, filePath, hunkIndex, expectedHeader, unstage });
export const apiDiscardHunk = (path: string, filePath: string, hunkIndex: number, expectedHeader?: string, expectedLines?: string[]) =>
  call("discard_hunk", { path, filePath, hunkIndex, expectedHeader, expectedLines });
export const apiCreateCommit = (path: string, message: string) => call("create_commit", { path, message });
/** Refused while HEAD is not `expectedHead`, the commit whose message was loaded. */
export const apiAmendCommit = (path: string, message: string, expectedHead?: string) =>
  call("amend_commit", { path, message, expectedHead });
export const apiGetHeadCommitMessage = (path: string) => call("get_head_commit_message", { path });

// Remotes.
/**
 * How a network command reports and ends: `onProgress` receives git's latest
 * progress line, `operationId` is what apiCancelGitOperation names, and git is
 * ended after `silenceSeconds` without output (the back-end's default is 60).
 */
export interface NetworkOptions {
  onProgress?: Channel<{ event: "progress"; data: string }>;
  operationId?: string;
  silenceSeconds?: number;
}
/** "merge" or "rebase" decides how this pull joins diverged branches. */
export type PullMode = "merge" | "rebase";
export const apiGitFetch = (path: string, remote?: string, network: NetworkOptions = {}) =>
  call("git_fetch", {
    path,
    remote,
    onProgress: network.onProgress,
    operationId: network.operationId,
    silenceSeconds: network.silenceSeconds,
  });
export const apiGitPull = (path: string, remote?: string, branch?: string, network: NetworkOptions = {}, mode?: PullMode) =>
  call("git_pull", {
    path,
    remote,
    branch,
    onProgress: network.onProgress,
    operationId: network.operationId,
    silenceSeconds: network.silenceSeconds,
    mode,
  });
export const apiGitPush = (path: string, remote?: string, branch?: string, network: NetworkOptions = {}) =>
  call("git_push", {
    path,
    remote,
    branch,
    onProgress: network.onProgress,
    operationId: network.operationId,
    silenceSeconds: network.silenceSeconds,
  });
/** The repository's writing gits that have printed nothing for the read time limit and still run. */
export const apiListSilentWritingGits = (path: string) => call("list_silent_writing_gits", { path });
/** Ends that git and everything it started; false when it ended meanwhile. */
export const apiStopWritingGit = (id: number) => call("stop_writing_git", { id });
/** Ends the network command started with that id, git and everything it started. */
export const apiCancelGitOperation = (operationId: string) => call("cancel_git_operation", { operationId });
export const apiGetRemoteUrl = (path: string, remote?: string) => call("get_remote_url", { path, remote });
export const apiGetDefaultBranch = (path: string, remote?: string) =>
  call("get_default_branch", { path, remote });

// Stashes.
export const apiStashChanges = (path: string, message: string | undefined, includeUntracked: boolean) =>
  call("stash_changes", { path, message, includeUntracked });
export const apiListStashes = (path: string) => call("list_stashes", { path });
/** With `expectedHash` the command refuses an entry that is no longer the one listed. */
export const apiPopStash = (path: string, index: number, expectedHash?: string) =>
  call("pop_stash", { path, index, expectedHash });
export const apiApplyStash = (path: string, index: number, expectedHash?: string) =>
  call("apply_stash", { path, index, expectedHash });
/** Resolves to the dropped entry's commit, which apiStoreStash puts back. */
export const apiDropStash = (path: string, index: number, expectedHash?: string) =>
  call("drop_stash", { path, index, expectedHash });
export const apiStoreStash = (path: string, commit: string) => call("store_stash", { path, commit });
export const apiGetStashDiff = (path: string, index: number) => call("get_stash_diff", { path, index });

// Branch tracking, merge, rebase, cherry-pick, revert, reset.
export const apiGetBranchTracking = (path: string) => call("get_branch_tracking", { path });
export const apiGetAheadBehind = (path: string) => call("get_ahead_behind", { path });
export const apiListRemotes = (path: string) => call("list_remotes", { path });
export const apiMergeBranch = (path: string, branchName: string) => call("merge_branch", { path, branchName });
/** The resolutions made and staged by hand that aborting the merge would throw away. */
export const apiListMergeAbortWouldDrop = (path: string) => call("list_merge_abort_would_drop", { path });
/** `dropping`: the resolutions the user was told of; the abort is refused when it would throw away another. */
export const apiAbortMerge = (path: string, dropping?: string[]) => call("abort_merge", { path, dropping });
export const apiRenameBranch = (path: string, oldName: string, newName: string) =>
  call("rename_branch", { path, oldName, newName });
export const apiRebaseBranch = (path: string, ontoBranch: string) =>
  call("rebase_branch", { path, ontoBranch });
export const apiAbortRebase = (path: string) => call("abort_rebase", { path });
export const apiContinueRebase = (path: string) => call("continue_rebase", { path });
export const apiAbortAm = (path: string) => call("abort_am", { path });
export const apiContinueAm = (path: string) => call("continue_am", { path });
/** `mainline`: 1 for a merge commit, left out otherwise. */
export const apiCherryPick = (path: string, commitHash: string, mainline?: number) =>
  call("cherry_pick", { path, commitHash, mainline });
export const apiAbortCherryPick = (path: string) => call("abort_cherry_pick", { path });
export const apiContinueCherryPick = (path: string) => call("continue_cherry_pick", { path });
export const apiRevertCommit = (path: string, commitHash: string, mainline?: number) =>
  call("revert_commit", { path, commitHash, mainline });
export const apiAbortRevert = (path: string) => call("abort_revert", { path });
/** `mode`: "soft", "mixed" or "hard". */
/** Resolves to the commit HEAD was on before; "keep" undoes a hard reset without writing over local changes. */
export const apiResetToCommit = (path: string, commitHash: string, mode: string) =>
  call("reset_to_commit", { path, commitHash, mode });
export const apiCheckoutCommit = (path: string, commitHash: string) =>
  call("checkout_commit", { path, commitHash });

// Tags.
export const apiListTags = (path: string) => call("list_tags", { path });
/** Without `message` the tag is lightweight; without `commitHash` it points at HEAD. */
export const apiCreateTag = (path: string, tagName: string, commitHash?: string, message?: string) =>
  call("create_tag", { path, tagName, commitHash, message });
/** Resolves to the object the tag named, which apiRestoreTag puts back. */
export const apiDeleteTag = (path: string, tagName: string, deleteRemote = false, network: NetworkOptions = {}) =>
  call("delete_tag", { path, tagName, deleteRemote, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
/** The tag again at `object`; refused when a tag of that name exists by now. */
export const apiRestoreTag = (path: string, tagName: string, object: string) => call("restore_tag", { path, tagName, object });
export const apiPushTag = (path: string, tagName: string, remote?: string, network: NetworkOptions = {}) =>
  call("push_tag", { path, tagName, remote, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });

// Git LFS.
export const apiLfsStatus = (path: string) => call("lfs_status", { path });
export const apiLfsLocks = (path: string, network: NetworkOptions = {}) =>
  call("lfs_locks", { path, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
export const apiLfsLock = (path: string, filePath: string, network: NetworkOptions = {}) =>
  call("lfs_lock", { path, filePath, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
export const apiLfsUnlock = (path: string, filePath: string, force = false, network: NetworkOptions = {}) =>
  call("lfs_unlock", { path, filePath, force, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });
export const apiLfsTrackPatterns = (path: string) => call("lfs_track_patterns", { path });
export const apiLfsTrack = (path: string, pattern: string) => call("lfs_track", { path, pattern });
export const apiLfsUntrack = (path: string, pattern: string) => call("lfs_untrack", { path, pattern });
export const apiLfsPull = (path: string, network: NetworkOptions = {}) =>
  call("lfs_pull", {
    path,
    onProgress: network.onProgress,
    operationId: network.operationId,
    silenceSeconds: network.silenceSeconds,
  });

// Ignore rules, single-file stash, untracked files.
export const apiAddToGitignore = (path: string, pattern: string) =>
  call("add_to_gitignore", { path, pattern });
export const apiStashFile = (path: string, filePath: string) => call("stash_file", { path, filePath });
export const apiDeleteUntrackedFiles = (path: string, filePaths: string[]) =>
  call("delete_untracked_files", { path, filePaths });

// Submodules (the repository key of these two commands is `repoPath`).
export const apiInitSubmodule = (repoPath: string, submodulePath?: string) =>
  call("init_submodule", { repoPath, submodulePath });
export const apiUpdateSubmodule = (repoPath: string, submodulePath: string, init: boolean, network: NetworkOptions = {}) =>
  call("update_submodule", { repoPath, submodulePath, init, onProgress: network.onProgress, operationId: network.operationId, silenceSeconds: network.silenceSeconds });

// The per-repository review configuration.
export const readRepoConfig = (repoPath: string) => call("read_quorvane_config", { repoPath });
export const writeRepoConfig = (repoPath: string, config: QuorvaneConfig) =>
  call("write_quorvane_config", { repoPath, config });
