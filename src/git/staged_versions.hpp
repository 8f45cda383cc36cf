#pragma once
// Staged versions git keeps nowhere else: a file staged and then edited again
// holds one version in the index and another on disk. A step that rewrites the
// index from a commit (a mixed reset) drops the staged one, which is in no
// commit and not on disk, without a word.
#include <string>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

// The paths whose staged entry differs from HEAD, from `revision` and from the
// working file: the index alone holds that version (repository-relative).
Result<std::vector<std::string>> staged_versions_only_in_index(const std::string& repo, const std::string& revision);

}  // namespace quorvane::git
