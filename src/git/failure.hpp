#pragma once
// The one reader of what a git failure means. git says why it stopped only in
// English text (the runners set LC_ALL=C); this is the only place that text is
// matched, so control flow elsewhere asks for a kind, never for a phrase.
#include <string>
#include <string_view>

#include "git/core.hpp"
#include "git/failure_table.hpp"

namespace quorvane::git {

enum class FailureKind {
    other,
    conflict,          // a merge, rebase, cherry-pick, revert, pull, pop or checkout stopped on conflicts
    nothing_to_stash,  // git stash push found no local changes (git exits 0 for it)
    no_upstream,       // a push of a branch that has no upstream yet
    authentication,    // the remote wants credentials git cannot ask for (no prompt)
    not_a_repository,  // the folder is not (or no longer) a repository
    path_not_in_revision,  // the path does not exist at the revision read
    unknown_revision,      // the revision names no object
    filter_failed,         // a smudge filter (Git LFS) could not produce the content
    untracked_not_restored,  // a stash was applied but its untracked files were in the way
    diverged,                // a pull without a merge or rebase setting met diverged branches
    identity_unknown,        // a commit found no user.name or user.email to record
    not_downloaded,          // a partial clone lacks an object and git did not fetch it
};

// Which texts count as a conflict: merge and rebase know only their own.
enum class ConflictTexts { any, merge, rebase };

// The kind of a failure text (or of a success's output, for nothing_to_stash).
FailureKind classify_failure(std::string_view text, ConflictTexts conflicts = ConflictTexts::any);

// The kind of a failed read of a file at a revision (`git cat-file`, `git show`),
// in any letter case: path_not_in_revision, unknown_revision, filter_failed or other.
FailureKind classify_read_failure(std::string_view text);

// The kind of a finished child, from both of its streams.
FailureKind classify_failure(const GitChild& child, ConflictTexts conflicts = ConflictTexts::any);

// git's message when a stash push had nothing to save.
inline constexpr std::string_view NOTHING_TO_STASH = "No local changes to save";

// The marks that lead the replies the page words itself (git/failure_kinds.json):
// CONFLICT_PREFIX for a stop on conflicts; STASH_PARTLY_APPLIED_PREFIX + git's
// text for a stash pop or apply that restored the tracked changes, kept the
// entry and could not restore its untracked files; DIVERGED_PREFIX + git's text
// for a pull that met diverged branches with nothing saying whether to merge or
// rebase; IDENTITY_UNKNOWN_PREFIX + git's text for a commit for which git knows
// no name or e-mail address of its author or committer.

// The object a partial clone lacks, as git names it when it could not fetch it
// from the promisor remote; empty when the text says nothing of the kind.
std::string missing_promisor_object(std::string_view text);

// The page's words for that: which object is not downloaded and how to get it.
std::string not_downloaded_message(std::string_view object);
bool is_not_downloaded_message(std::string_view text);

// The one line of a failure that says why git stopped: the last line that is
// neither blank nor advice ("hint: ..."), of a text whose progress lines (a
// pull's fetch) come first. The whole text, trimmed, when no line qualifies.
std::string last_meaningful_line(std::string_view text);

// The reply of an operation that may stop on conflicts: `message` (the failure
// as the runner words it) unchanged, or "CONFLICT: " + message when it shows a
// conflict. git prints its conflict lines on standard output while the message
// is taken from standard error when that has text (a pull's fetch progress), so
// when only `other_stream` shows the conflict it is appended for the user to see.
std::string conflict_reply(std::string message, std::string_view other_stream,
                           ConflictTexts conflicts = ConflictTexts::any);

}  // namespace quorvane::git
