#pragma once
// What aborting a merge throws away that git cannot bring back: the
// resolutions the user made by hand and staged. git merge --abort resets every
// path of the merge to HEAD, so a conflicted file resolved and marked resolved
// loses its resolved text without a word.
#include <string>
#include <string_view>
#include <vector>

#include "git/failure_table.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// Its text is the failure table's, so the page says it in the user's language.
inline constexpr std::string_view merge_abort_new_resolution_message =
    repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::merge_abort_new_resolution)];

// The paths that conflicted in the merge in progress whose staged entry now
// holds content that HEAD does not (repository-relative, as git names them).
// Empty without a merge in progress.
Result<std::vector<std::string>> merge_abort_would_drop(const std::string& repo);

}  // namespace quorvane::git
