#pragma once
// Staged versions git keeps nowhere else: a file staged and then edited again
// holds one version in the index and another on disk. A step that rewrites the
// index from a commit (a mixed reset) drops the staged one, which is in no
// commit and not on disk, without a word.
#include <optional>
#include <string>
#include <vector>

#include "git/repository_refusal.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The paths whose staged entry differs from HEAD, from `revision` and from the
// working file: the index alone holds that version (repository-relative). Before
// the first commit every staged entry that differs from its working file. `scope`
// limits the search to one path or folder.
Result<std::vector<std::string>> staged_versions_only_in_index(const std::string& repo, const std::string& revision,
                                                               const std::optional<std::string>& scope = std::nullopt);

// Throws GitError(the refusal `kind`, naming a few of the files and counting the rest) when a step that writes the index
// entries of `scope` from `revision` would drop staged versions the index alone holds,
// unless each of them is in `consented`, the files the user was told of.
void refuse_dropping_staged_versions(const std::string& repo, const std::string& revision, const std::optional<std::string>& scope,
                                     const std::optional<std::vector<std::string>>& consented, RepositoryRefusal kind);

}  // namespace quorvane::git
