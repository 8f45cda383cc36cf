#pragma once
// The working-tree, branch and remote commands. Each checks the repository
// path, calls one function of src/git and replies its result; a failure throws
// CommandFailure with the message the page shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/event_channel.hpp"
#include "commands/git_ops/hunk_outcome.hpp"
#include "git/branch.hpp"
#include "git/commit.hpp"
#include "git/detached_head.hpp"
#include "git/lfs.hpp"
#include "git/silent_writing_gits.hpp"
#include "git/records.hpp"
#include "git/remote.hpp"
#include "git/stash.hpp"
#include "git/submodule.hpp"
#include "git/tag.hpp"
#include "git/untracked_in_the_way.hpp"
#include "git/work_kept_before_abort.hpp"

namespace quorvane::commands {

using git::AheadBehind;
using git::Remotes;
using git::Branch;
using git::BranchTracking;
using git::LfsLock;
using git::LfsStatus;
using git::StashEntry;
using git::Submodule;
using git::Tag;

// Files of the working tree and the index.
// Staging puts the working file in the index: a staged line in no commit and not on disk is
// dropped only when `dropping` names its file, as the user agreed.
void stage_file(std::string path, std::string file_path, std::optional<std::vector<std::string>> dropping);
// The files whose staged lines, in no commit and not on disk, staging the file or folder
// (everything when nullopt) would replace.
std::vector<std::string> list_stage_would_drop(std::string path, std::optional<std::string> file_path);
void unstage_file(std::string path, std::string file_path, std::optional<std::vector<std::string>> dropping);
// The staged versions an unstage of the file or folder (everything when nullopt) would drop.
std::vector<std::string> list_unstage_would_drop(std::string path, std::optional<std::string> file_path);
void stage_all(std::string path, std::optional<std::vector<std::string>> dropping);
void unstage_all(std::string path, std::optional<std::vector<std::string>> dropping);
void discard_file_changes(std::string path, std::string file_path);
void discard_all_changes(std::string path);
// What staging a conflicted file as it stands would put into the merge unasked:
// "markers" (git's conflict markers are left), "mine_only" (git left mine whole, or a
// submodule still has mine checked out, and theirs would be dropped), "lfs_pointers" (a Git LFS file holding git's text
// merge of the two pointers) or "none".
std::string mark_resolved_question(std::string path, std::string file_path);
// Whether taking a side would replace edits made in the conflicted file since git wrote it.
bool conflict_file_holds_edits(std::string path, std::string file_path);
// `side`: "ours" or "theirs".
void take_conflict_side(std::string path, std::string file_path, std::string side);
// Settles a conflicted file that stands for renamed paths, all of them at once:
// "ours" or "theirs" as that side has them, "both" as the working tree holds them.
void settle_conflict_rename(std::string path, std::string file_path, std::string settlement);
// The untracked files a discard of the file (everything when nullopt) keeps, by the tracked path they block.
std::vector<git::InTheWay> list_untracked_in_the_way(std::string path, std::optional<std::string> file_path);
std::vector<git::InTheWay> list_hard_reset_would_delete(std::string path, std::string commit_hash);
void delete_untracked_files(std::string path, std::vector<std::string> file_paths);
void add_to_gitignore(std::string path, std::string pattern);

// Single hunks, run only while the hunk holds the header and lines the user saw. Staging or
// unstaging one that takes staged lines in no commit and not on disk out of the index is
// refused unless `dropping` names the file.
HunkOutcome stage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index, std::optional<std::string> expected_header,
                       std::optional<std::vector<std::string>> expected_lines, std::optional<std::vector<std::string>> dropping);
HunkOutcome unstage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index, std::optional<std::string> expected_header,
                         std::optional<std::vector<std::string>> expected_lines, std::optional<std::vector<std::string>> dropping);
// The file, when staging (or, with `unstage`, unstaging) the hunk the user saw would drop such lines.
std::vector<std::string> list_hunk_would_drop(std::string path, std::string file_path, std::uint64_t hunk_index,
                                              std::optional<std::string> expected_header,
                                              std::optional<std::vector<std::string>> expected_lines, bool unstage);
HunkOutcome discard_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header, std::optional<std::vector<std::string>> expected_lines);

// Commits.
git::Commit create_commit(std::string path, std::string message);
git::Commit amend_commit(std::string path, std::string message, std::optional<std::string> expected_head);
git::HeadMessage get_head_commit_message(std::string path);

// Stashes. `expected_hash`, when given, must be the commit of the entry at
// `index` (as list_stashes gave it); otherwise the list changed and nothing is done.
void stash_changes(std::string path, std::optional<std::string> message, bool include_untracked);
void stash_file(std::string path, std::string file_path);
std::vector<StashEntry> list_stashes(std::string path);
void pop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash);
void apply_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash);
// Replies the dropped entry's commit, which store_stash puts back.
std::string drop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash);
void store_stash(std::string path, std::string commit);
git::DiffResult get_stash_diff(std::string path, std::uint32_t index);

// Merge, rebase, cherry-pick, revert, reset. An abort replies the stash entry that
// keeps the work it would throw away, or null when it threw none away.
std::string merge_branch(std::string path, std::string branch_name);
// The staged resolutions an abort would throw away; the abort, given the list the user
// was shown, is refused when a resolution outside it was staged since.
std::vector<std::string> list_merge_abort_would_drop(std::string path);
std::optional<git::KeptWork> abort_merge(std::string path, std::optional<std::vector<std::string>> dropping);
std::string rebase_branch(std::string path, std::string onto_branch);
std::optional<git::KeptWork> abort_rebase(std::string path);
std::string continue_rebase(std::string path);
std::optional<git::KeptWork> abort_am(std::string path);
std::string continue_am(std::string path);
std::string cherry_pick(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline);
std::optional<git::KeptWork> abort_cherry_pick(std::string path);
std::string continue_cherry_pick(std::string path);
std::string revert_commit(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline);
std::optional<git::KeptWork> abort_revert(std::string path);
// Returns the commit HEAD was on before.
std::string reset_to_commit(std::string path, std::string commit_hash, std::string mode);
void checkout_commit(std::string path, std::string commit_hash);

// Branches.
std::vector<Branch> get_branches(std::string path);
void checkout_branch(std::string path, std::string branch_name);
Branch create_branch(std::string path, std::string branch_name, std::optional<std::string> from_branch, bool checkout);
void rename_branch(std::string path, std::string old_name, std::string new_name);
// What leaving a detached HEAD would leave on no branch.
git::CommitsOnlyOnHead list_commits_only_on_head(std::string path, std::optional<std::string> target);
// Replies the commit the branch pointed at.
std::string delete_branch(std::string path, std::string branch_name, bool force);
// Replies the commit the remote branch held, for restore_remote_branch.
std::string delete_remote_branch(std::string path, std::string remote, std::string branch, std::optional<EventChannel> on_progress,
                                 std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
void restore_remote_branch(std::string path, std::string remote, std::string branch, std::string commit,
                           std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
                           std::optional<std::uint32_t> silence_seconds);

// Remotes.
// The network commands take an optional progress channel, the id a later
// cancel_git_operation names, and the silence limit in seconds (default 60).
void git_fetch(std::string path, std::optional<std::string> remote, std::optional<EventChannel> on_progress,
               std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
// `mode`: "merge" or "rebase" for this pull only; absent, git's configuration decides.
void git_pull(std::string path, std::optional<std::string> remote, std::optional<std::string> branch,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds, std::optional<std::string> mode);
void git_push(std::string path, std::optional<std::string> remote, std::optional<std::string> branch,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds);
// Ends the running network command with that id (git and its children); an id
// nothing runs yet is remembered for a command that starts with it shortly after.
void cancel_git_operation(std::string operation_id);
// The writing gits of the repository that have printed nothing for the read
// time limit and still run, for the window's notice; and the notice's Stop,
// false when that git ended meanwhile.
std::vector<git::SilentWritingGitEntry> list_silent_writing_gits(std::string path);
bool stop_writing_git(std::uint64_t id);
std::string get_remote_url(std::string path, std::optional<std::string> remote);
std::optional<std::string> get_default_branch(std::string path, std::optional<std::string> remote);
std::vector<BranchTracking> get_branch_tracking(std::string path);
AheadBehind get_ahead_behind(std::string path);
// The remotes, and the one the checked-out branch tracks.
Remotes list_remotes(std::string path);

// Tags.
std::vector<Tag> list_tags(std::string path);
void create_tag(std::string path, std::string tag_name, std::optional<std::string> commit_hash,
                std::optional<std::string> message);
// Deleting on the remote and pushing talk to the remote: they take the network arguments of git_fetch.
// Returns the object the tag named, for restore_tag.
std::string delete_tag(std::string path, std::string tag_name, bool delete_remote, std::optional<EventChannel> on_progress,
                       std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
void restore_tag(std::string path, std::string tag_name, std::string object);
void push_tag(std::string path, std::string tag_name, std::optional<std::string> remote,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds);

// Git LFS.
LfsStatus lfs_status(std::string path);
// The calls that ask the LFS server take the network arguments of git_fetch.
std::vector<LfsLock> lfs_locks(std::string path, std::optional<EventChannel> on_progress,
                               std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
void lfs_lock(std::string path, std::string file_path, std::optional<EventChannel> on_progress,
              std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
void lfs_unlock(std::string path, std::string file_path, bool force, std::optional<EventChannel> on_progress,
                std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds);
std::vector<std::string> lfs_track_patterns(std::string path);
void lfs_track(std::string path, std::string pattern);
void lfs_untrack(std::string path, std::string pattern);
void lfs_pull(std::string path, std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds);

// Submodules.
std::vector<Submodule> get_submodules(std::string path);
void init_submodule(std::string repo_path, std::optional<std::string> submodule_path);
void update_submodule(std::string repo_path, std::optional<std::string> submodule_path, bool init,
                      std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
                      std::optional<std::uint32_t> silence_seconds);

}  // namespace quorvane::commands
