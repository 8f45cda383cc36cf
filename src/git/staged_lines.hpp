#pragma once
// Staged lines git keeps nowhere else: a line added to the index since HEAD and
// changed in the working file since it was staged is in no commit and not on
// disk. A step that takes such a line out of the index (a hunk unstaged, a
// hunk or a file staged over it) loses it unless the user agreed.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "git/repository_refusal.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The line numbers (from 1) of the staged version of `path` that only the index holds.
Result<std::set<std::uint64_t>> staged_only_lines(const std::string& repo, const std::string& path);

// The staged version's lines a one-hunk patch takes out of the index: the added
// lines of a staged hunk unstaged (`reversed`), the removed lines of a working
// hunk staged.
std::set<std::uint64_t> index_lines_replaced_by(std::string_view patch, bool reversed);

// What a write takes out of the index of one file: some of its staged lines, or all of them.
struct IndexLinesTaken {
    std::string path;
    std::optional<std::set<std::uint64_t>> lines;  // nullopt: the whole staged version
};

// The paths among `taken` whose write takes out a staged line only the index holds.
Result<std::vector<std::string>> staged_lines_dropped(const std::string& repo, const std::vector<IndexLinesTaken>& taken);

// Every file of `scope` (everything when nullopt) whose staged version staging
// the working file would replace, taking its staged-only lines with it.
Result<std::vector<std::string>> staging_would_drop(const std::string& repo, const std::optional<std::string>& scope);

// Throws GitError(the refusal `kind`, naming the files) when `dropped` holds a
// file that is not in `consented`, the files the user was told of.
void refuse_unconsented_drops(const std::vector<std::string>& dropped, const std::optional<std::vector<std::string>>& consented,
                              RepositoryRefusal kind);

}  // namespace quorvane::git
