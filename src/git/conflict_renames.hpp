#pragma once
// Renames inside the conflicts of a merge, cherry-pick, revert, rebase or stash apply. git's
// status lists each path alone, so a file one side renamed reads as one path
// deleted and another added (or three rows when both sides renamed it): settled
// row by row, a side is dropped. Here the paths are paired again from what git
// keeps of the operation, its base and its two sides, each compared with the
// base as git's merge compared them (`git diff -M`).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The three commits of the operation in progress: ours is HEAD; theirs the
// merged, picked or rebased commit (a revert's theirs is the reverted commit's
// parent, its base the reverted commit); base what both were compared with.
struct OperationSides {
    std::string base;
    std::string ours;
    std::string theirs;
};

// None when no merge, cherry-pick, revert, rebase or stash apply stopped (git
// records no commits of a stash apply: the program's own record of it is read),
// or its base cannot be found.
std::optional<OperationSides> operation_sides(const std::string& repo);

// What one side did to the base's files, as far as pairing needs it.
struct SideChanges {
    std::map<std::string, std::string, std::less<>> renamed;  // base path -> the side's path
    std::set<std::string, std::less<>> deleted;
};

// Reads `git diff -M --name-status -z` records ("R<score>\0old\0new\0", "D\0path\0", others skipped).
SideChanges parse_side_changes(std::string_view name_status);

// The side's changes from `base` to `side`.
Result<SideChanges> side_changes(const std::string& repo, const std::string& base, const std::string& side);

// The settlement of the conflicts about one set of paired paths: the row that
// stands for them, each rename it pairs, and every path it covers.
struct RenameConflict {
    std::string row;
    std::vector<ConflictRename> renames;
    std::set<std::string, std::less<>> paths;
};

// Pairs the renames either side made with the conflicted paths: a rename whose
// paths (the base's, ours, theirs) hold a conflicted one forms a group, groups
// sharing a path are one, and the group's row is its first conflicted path,
// ours before theirs before the base's.
std::vector<RenameConflict> pair_conflict_renames(const std::set<std::string, std::less<>>& conflicted,
                                                  const SideChanges& ours, const SideChanges& theirs);

// The rename groups of the repository's conflicts, from git's own records; empty
// when no operation that records its sides is in progress or nothing is paired.
Result<std::vector<RenameConflict>> rename_conflicts(const std::string& repo,
                                                     const std::set<std::string, std::less<>>& conflicted);

// Folds each group into its row in the status: the row carries the renames, and
// the group's other conflicted and staged entries leave the lists. Runs git only
// while some path is conflicted; a status git's records cannot pair stays as it is.
void add_conflict_renames(const std::string& repo, WorkingDirStatus& status);

// The group whose row (or any path) is `file_path`, if a rename is paired with it.
Result<std::optional<RenameConflict>> rename_conflict_of(const std::string& repo, const std::string& file_path);

enum class RenameSettlement { ours, theirs, both };

// Settles a group at once: every path as that side's commit has it (absent there:
// removed), or, for both, every path staged as the working tree holds it now, so
// each side's file stays where it stands. Refused for a path no rename is paired with.
Status settle_rename_conflict(const std::string& repo, const std::string& file_path, RenameSettlement settlement);

}  // namespace quorvane::git
