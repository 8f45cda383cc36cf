#pragma once
// Settling a conflicted file with one side's version whole: what a binary file
// or a Git LFS pointer needs, where git's merge of the two texts means nothing.
#include <optional>
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

enum class ConflictSide { ours, theirs };

// Checks out that side's version (git checkout --ours/--theirs, so an LFS
// pointer stays that side's object) and stages it; a side that deleted the file
// deletes it. "'<file>' is not in conflict" when git has no unmerged entry for it.
Status take_conflict_side(const std::string& repo, const std::string& file_path, ConflictSide side);

// The commit a side of the conflicts in progress comes from, for the files git
// merged without a conflict: ours is HEAD; theirs is the merge's, the pick's or
// the rebase's commit (a revert's theirs is the parent of the commit it reverts),
// or the stash the program is applying. None when no such commit is recorded
// (a stash applied with conflicts by another program).
std::optional<std::string> conflict_side_commit(const std::string& repo, ConflictSide side);

}  // namespace quorvane::git
