#pragma once
// What aborting a merge throws away that git cannot bring back: the
// resolutions the user made by hand and staged. git merge --abort resets every
// path of the merge to HEAD, so a conflicted file resolved and marked resolved
// loses its resolved text without a word.
#include <string>
#include <string_view>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

inline constexpr std::string_view merge_abort_new_resolution_message =
    "A resolution was staged since the merge's files were listed. Nothing was aborted; try again to see every file it would throw away.";

// The paths that conflicted in the merge in progress whose staged entry now
// holds content that HEAD does not (repository-relative, as git names them).
// Empty without a merge in progress.
Result<std::vector<std::string>> merge_abort_would_drop(const std::string& repo);

}  // namespace quorvane::git
