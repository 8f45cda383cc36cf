#pragma once
// The parser of git's unified diff output (with its extended header lines) into
// FileDiff records. One pass, never fails: unknown lines are skipped, malformed
// numbers read as 1, a hunk without a file is dropped.
//
// Combined diffs ("diff --cc" / "diff --combined" sections, git's form of a
// merge's patch) cannot be staged or shown line by line against one side; each
// such section is skipped whole and never mixed into the file before it.
#include <string>
#include <string_view>
#include <vector>

#include "git/records.hpp"

namespace quorvane::git {

// The records' line contents share one copy of the text. The rvalue overload
// takes the text over instead of copying it (pass git's output with std::move).
std::vector<FileDiff> parse_unified_diff(std::string_view text);
std::vector<FileDiff> parse_unified_diff(std::string&& text);
std::vector<FileDiff> parse_unified_diff(const char* text);

// The text without the lines inside its hunks (the lines the parser reads as a
// hunk's lines): the parser reads the same files, paths and kinds from it, without
// the cost of every line.
std::string without_hunk_lines(std::string_view text);

// Undoes git's C-style quoting ("a\tb", octal escapes) of a path in double quotes;
// any other text comes back unchanged. The result is UTF-8 (bad bytes -> U+FFFD).
std::string unquote_git_path(std::string_view text);

// Trims, unquotes and removes `prefix` ("a/" or "b/") when the path begins with it.
std::string clean_diff_path(std::string_view text, std::string_view prefix);

}  // namespace quorvane::git
