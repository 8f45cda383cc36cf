#pragma once
// Small text helpers of the working-tree, branch and remote commands (the
// shared ones come from git/text.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/text.hpp"

namespace quorvane::commands::git_ops {

using git::parse_u32;
using git::split_at_most;
using git::split_lines;
using git::trim;

// Removes Unicode white space at the end only.
std::string_view trim_end(std::string_view text);

bool contains(std::string_view text, std::string_view needle);

}  // namespace quorvane::commands::git_ops
