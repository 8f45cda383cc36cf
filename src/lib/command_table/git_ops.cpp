/*
 * Lists the commands that work on a repository's files, index, commits, stashes, branches,
 * remotes, tags, LFS data and submodules, along with the queries that go with them. Each row
 * becomes a constant CommandEntry holding a name and a run function, so nothing is registered at
 * startup. A call reaches a row through find_command, which compares names, and then run_command,
 * which passes the page's arguments and a CallContext to run. Whatever run throws becomes a
 * rejected reply, so a failing command does not end the pool task with an exception of its own.
 */
#include "commands/git_ops/commands.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Names must be unique across all the tables, because find_command returns the first match and a
// later duplicate would not be reached. They must also fit the length bounds in
// command_dispatcher.hpp: git_pull has exactly 8 characters and list_hard_reset_would_delete
// exactly 28, so a shorter or longer name needs those constants changed first. The choice between
// command and writing_command is made row by row. Where onProgress, operationId and silenceSeconds
// occur they stand together, and cancel_git_operation takes just the operationId. Most rows call
// the repository path, but the submodule rows that write call it repoPath.
constexpr CommandEntry git_ops_entries[] = {
    // Files of the working tree and the index.
    writing_command<"stage_file", &commands::stage_file, "path", "filePath">(),
    writing_command<"unstage_file", &commands::unstage_file, "path", "filePath">(),
    writing_command<"stage_all", &commands::stage_all, "path">(),
    writing_command<"unstage_all", &commands::unstage_all, "path">(),
    writing_command<"discard_file_changes", &commands::discard_file_changes, "path", "filePath">(),
    writing_command<"discard_all_changes", &commands::discard_all_changes, "path">(),
    writing_command<"take_conflict_side", &commands::take_conflict_side, "path", "filePath", "side">(),
    command<"mark_resolved_question", &commands::mark_resolved_question, "path", "filePath">(),
    command<"list_untracked_in_the_way", &commands::list_untracked_in_the_way, "path", "filePath">(),
    command<"list_hard_reset_would_delete", &commands::list_hard_reset_would_delete, "path", "commitHash">(),
    writing_command<"delete_untracked_files", &commands::delete_untracked_files, "path", "filePaths">(),
    command<"add_to_gitignore", &commands::add_to_gitignore, "path", "pattern">(),
    // Single hunks.
    writing_command<"stage_hunk", &commands::stage_hunk, "path", "filePath", "hunkIndex", "expectedHeader",
                    "expectedLines">(),
    writing_command<"unstage_hunk", &commands::unstage_hunk, "path", "filePath", "hunkIndex", "expectedHeader",
                    "expectedLines">(),
    writing_command<"discard_hunk", &commands::discard_hunk, "path", "filePath", "hunkIndex", "expectedHeader",
                    "expectedLines">(),
    // Commits.
    writing_command<"create_commit", &commands::create_commit, "path", "message">(),
    writing_command<"amend_commit", &commands::amend_commit, "path", "message", "expectedHead">(),
    command<"get_head_commit_message", &commands::get_head_commit_message, "path">(),
    // Stashes.
    writing_command<"stash_changes", &commands::stash_changes, "path", "message", "includeUntracked">(),
    writing_command<"stash_file", &commands::stash_file, "path", "filePath">(),
    command<"list_stashes", &commands::list_stashes, "path">(),
    writing_command<"pop_stash", &commands::pop_stash, "path", "index", "expectedHash">(),
    writing_command<"apply_stash", &commands::apply_stash, "path", "index", "expectedHash">(),
    writing_command<"drop_stash", &commands::drop_stash, "path", "index", "expectedHash">(),
    writing_command<"store_stash", &commands::store_stash, "path", "commit">(),
    command<"get_stash_diff", &commands::get_stash_diff, "path", "index">(),
    // Merge, rebase, cherry-pick, revert, reset.
    writing_command<"merge_branch", &commands::merge_branch, "path", "branchName">(),
    command<"list_merge_abort_would_drop", &commands::list_merge_abort_would_drop, "path">(),
    writing_command<"abort_merge", &commands::abort_merge, "path", "dropping">(),
    writing_command<"rebase_branch", &commands::rebase_branch, "path", "ontoBranch">(),
    writing_command<"abort_rebase", &commands::abort_rebase, "path">(),
    writing_command<"continue_rebase", &commands::continue_rebase, "path">(),
    writing_command<"abort_am", &commands::abort_am, "path">(),
    writing_command<"continue_am", &commands::continue_am, "path">(),
    writing_command<"cherry_pick", &commands::cherry_pick, "path", "commitHash", "mainline">(),
    writing_command<"abort_cherry_pick", &commands::abort_cherry_pick, "path">(),
    writing_command<"continue_cherry_pick", &commands::continue_cherry_pick, "path">(),
    writing_command<"revert_commit", &commands::revert_commit, "path", "commitHash", "mainline">(),
    writing_command<"abort_revert", &commands::abort_revert, "path">(),
    writing_command<"reset_to_commit", &commands::reset_to_commit, "path", "commitHash", "mode">(),
    writing_command<"checkout_commit", &commands::checkout_commit, "path", "commitHash">(),
    // Branches.
    command<"get_branches", &commands::get_branches, "path">(),
    writing_command<"checkout_branch", &commands::checkout_branch, "path", "branchName">(),
    writing_command<"create_branch", &commands::create_branch, "path", "branchName", "fromBranch", "checkout">(),
    writing_command<"rename_branch", &commands::rename_branch, "path", "oldName", "newName">(),
    command<"list_commits_only_on_head", &commands::list_commits_only_on_head, "path", "target">(),
    writing_command<"delete_branch", &commands::delete_branch, "path", "branchName", "force">(),
    writing_command<"delete_remote_branch", &commands::delete_remote_branch, "path", "remote", "branch", "onProgress", "operationId", "silenceSeconds">(),
    writing_command<"restore_remote_branch", &commands::restore_remote_branch, "path", "remote", "branch", "commit", "onProgress", "operationId", "silenceSeconds">(),
    // Remotes.
    writing_command<"git_fetch", &commands::git_fetch, "path", "remote", "onProgress", "operationId", "silenceSeconds">(),
    writing_command<"git_pull", &commands::git_pull, "path", "remote", "branch", "onProgress", "operationId",
                    "silenceSeconds", "mode">(),
    writing_command<"git_push", &commands::git_push, "path", "remote", "branch", "onProgress", "operationId",
                    "silenceSeconds">(),
    command<"cancel_git_operation", &commands::cancel_git_operation, "operationId">(),
    command<"get_remote_url", &commands::get_remote_url, "path", "remote">(),
    command<"get_default_branch", &commands::get_default_branch, "path", "remote">(),
    command<"get_branch_tracking", &commands::get_branch_tracking, "path">(),
    command<"get_ahead_behind", &commands::get_ahead_behind, "path">(),
    command<"list_remotes", &commands::list_remotes, "path">(),
    // Tags.
    command<"list_tags", &commands::list_tags, "path">(),
    writing_command<"create_tag", &commands::create_tag, "path", "tagName", "commitHash", "message">(),
    writing_command<"delete_tag", &commands::delete_tag, "path", "tagName", "deleteRemote", "onProgress", "operationId", "silenceSeconds">(),
    writing_command<"restore_tag", &commands::restore_tag, "path", "tagName", "object">(),
    writing_command<"push_tag", &commands::push_tag, "path", "tagName", "remote", "onProgress", "operationId", "silenceSeconds">(),
    // Git LFS.
    command<"lfs_status", &commands::lfs_status, "path">(),
    // The user asks the server, as with a fetch: the repository's transport settings apply.
    writing_command<"lfs_locks", &commands::lfs_locks, "path", "onProgress", "operationId", "silenceSeconds">(),
    writing_command<"lfs_lock", &commands::lfs_lock, "path", "filePath", "onProgress", "operationId", "silenceSeconds">(),
    writing_command<"lfs_unlock", &commands::lfs_unlock, "path", "filePath", "force", "onProgress", "operationId", "silenceSeconds">(),
    command<"lfs_track_patterns", &commands::lfs_track_patterns, "path">(),
    writing_command<"lfs_track", &commands::lfs_track, "path", "pattern">(),
    writing_command<"lfs_untrack", &commands::lfs_untrack, "path", "pattern">(),
    writing_command<"lfs_pull", &commands::lfs_pull, "path", "onProgress", "operationId", "silenceSeconds">(),
    // Submodules.
    command<"get_submodules", &commands::get_submodules, "path">(),
    writing_command<"init_submodule", &commands::init_submodule, "repoPath", "submodulePath">(),
    writing_command<"update_submodule", &commands::update_submodule, "repoPath", "submodulePath", "init", "onProgress", "operationId", "silenceSeconds">(),
};
// The span refers to the array above without copying it, and both last until the program ends.
// That lifetime matters: find_command returns a pointer into the array, and dispatch stores this
// pointer in a task that may run long after the lookup. A table built in a local variable or a
// vector that later grows would leave such a task with a dangling entry. The span takes its length
// from the array, so a new row needs no count changed.
const CommandTable git_ops_commands{git_ops_entries};

}  // namespace quorvane::lib
