#pragma once
// Searching the tracked files' contents (`git grep`).
#include <optional>
#include <string>

#include "git/result.hpp"
#include "git/runner.hpp"

namespace quorvane::git {

// `git grep -n -I -E -e <pattern> [-- <glob>]` in `root`: line numbers, binary
// files skipped, an extended regular expression, the glob keeping its pathspec
// meaning. Exit 0: matches; 1: none; anything else: git's error.
Result<GitChild> grep_tracked_files(const std::string& root, const std::string& pattern,
                                     const std::optional<std::string>& glob);

}  // namespace quorvane::git
