#pragma once
// What a git that did not finish left in a repository, named so the user knows
// what happened and what to do: a merge or stash cut off after it wrote conflict
// markers but before it recorded the conflicts, a rebase cut off inside a step,
// a lock no living git holds, or a git still at work here from outside this
// program (one started before the program was restarted, say).
#include <string>
#include <vector>

#include "git/records.hpp"

namespace quorvane::git {

struct RepoState;

struct LeftBehind {
    // "git_at_work", "cut_off_merge", "cut_off_rebase_step" or "stale_lock".
    std::string kind;
    // The files it concerns, relative to the work tree: those holding the cut-off
    // merge's markers, the stale locks.
    std::vector<std::string> paths;
    // The command line of the git at work ("git rebase main"); the rebase step
    // that was cut off ("pick 1a2b3c4 Subject").
    std::string detail;
};

// At most this many paths are named per kind.
inline constexpr std::size_t left_behind_path_limit = 50;

// What is left behind in a repository that passed the repository check, given
// the operations in progress. While a git from outside is at work, only that is
// named: its locks and half-done steps are its own. Never fails.
std::vector<LeftBehind> left_behind(const std::string& repo, const RepoState& state);

}  // namespace quorvane::git
