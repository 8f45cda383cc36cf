#pragma once
// Work an abort would throw away. Aborting a merge, rebase, cherry-pick, revert
// or am puts the files back as they were before it (git rebase --abort resets
// hard, git merge --abort resets what the index holds): a file staged
// meanwhile, an edit outside the operation's own changes, an executable bit, a
// conflict resolved by hand is in no commit and would be gone without a word.
// Before the abort such work is kept as a stash entry (the index and the
// working files, as a stash keeps them), whose message names the files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The stash entry an abort kept: its ref when it was stored ("stash@{0}"), its
// commit, and every file it holds that the abort would have thrown away.
struct KeptWork {
    std::string ref;
    std::string hash;
    std::vector<std::string> files;
};

// The tracked paths whose staged or working content is in none of the
// operation's commits (HEAD, ORIG_HEAD, MERGE_HEAD, REBASE_HEAD,
// CHERRY_PICK_HEAD, REVERT_HEAD) at that path; a conflicted file that holds
// just what git wrote into it is the operation's own and is left out.
Result<std::vector<std::string>> work_an_abort_would_drop(const std::string& repo);

// Stores that work as a stash entry "Kept before aborting the <operation>: <files>";
// nullopt when there is nothing to keep.
Result<std::optional<KeptWork>> keep_work_before_abort(const std::string& repo, std::string_view operation);

}  // namespace quorvane::git
