#pragma once
// Single hunks: the file's current diff is cut into hunks, the chosen one is
// checked against the header the user saw and applied alone with git apply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

// What is done with the hunk: staged (from the working tree's diff), unstaged
// (from the staged diff) or discarded (the working tree's diff applied in reverse).
enum class HunkAction { stage, unstage, discard };

// `expected_lines` are the hunk's lines as the user saw them (see shown_hunk_lines):
// the hunk is applied only while the file's current hunk holds exactly those.
Status apply_hunk(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                  const std::optional<std::string>& expected_header, HunkAction action,
                  const std::optional<std::vector<std::string>>& expected_lines = std::nullopt);

}  // namespace quorvane::git
