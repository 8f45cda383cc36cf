#pragma once
// Searching the tracked files' contents (`git grep`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/result.hpp"
#include "git/runner.hpp"

namespace quorvane::git {

// `git grep -z -n -I -E -e <pattern> [-- <glob>]` in `root`: paths as they are
// (NUL after each path and line number), line numbers, binary files skipped, an
// extended regular expression, the glob keeping its pathspec meaning. Exit 0:
// matches; 1: none; anything else: git's error.
Result<GitChild> grep_tracked_files(const std::string& root, const std::string& pattern,
                                     const std::optional<std::string>& glob);

struct GrepMatch {
    std::string_view path;
    std::uint64_t line = 0;  // from 1
    std::string_view text;   // the line without its line feed
};

// The matches of grep_tracked_files' output, in its order; they point into it.
std::vector<GrepMatch> parse_grep_matches(std::string_view output);

}  // namespace quorvane::git
