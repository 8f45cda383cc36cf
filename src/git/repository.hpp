#pragma once
// The repository's identity and condition: RepoInfo (name, branch, dirty) and
// RepoState (operations in progress, detached HEAD, the message git prepared).
#include <string>
#include <string_view>
#include <vector>

#include "git/left_behind.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct RepoState {
    bool merge_in_progress = false;
    bool rebase_in_progress = false;
    // git am applying mailed patches: its state lives where a rebase's would, but it
    // continues and aborts with git am.
    bool am_in_progress = false;
    bool cherry_pick_in_progress = false;
    bool revert_in_progress = false;
    bool is_detached_head = false;
    // The message git prepared for the commit that concludes a merge, cherry-pick or
    // revert (MERGE_MSG, its comment lines left out); empty when there is none.
    std::string merge_message;
    // What a git that did not finish left behind, or a git from outside at work here.
    std::vector<LeftBehind> left_behind;
};

// The last normal component of a path ("/" and "\" both separate; trailing
// separators and "." are passed over); "unknown" for a root, a drive or "..".
std::string repository_name(std::string_view path);

// Branch (`branch --show-current`, "HEAD (detached)" when empty) and dirty flag
// (`status --porcelain` not empty). Fails with "Not a valid git repository" or the
// first failing git call's message.
Result<RepoInfo> build_repo_info(const std::string& path);

// Whether git's state entry (MERGE_HEAD, rebase-merge, ...) exists, found
// through `rev-parse --git-path` (".git/<name>" when that fails).
bool git_state_path_exists(const std::string& repo, const std::string& name);

// Whether a rebase (rebase-merge or rebase-apply) is in progress.
bool rebase_in_progress(const std::string& repo);

// The state of a repository that passed the repository check, read as git reads
// it: a merge, cherry-pick or revert left inside a rebase is the rebase's; a
// sequencer still holding picks (or reverts) is a cherry-pick (or revert). Never fails.
RepoState repo_state(const std::string& repo);

}  // namespace quorvane::git
