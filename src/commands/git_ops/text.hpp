#pragma once
// Small text helpers of the working-tree, branch and remote commands (the
// shared ones come from git/text.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "git/text.hpp"

namespace quorvane::commands::git_ops {

using git::split_lines;
using git::trim;

// Removes Unicode white space at the end only.
std::string_view trim_end(std::string_view text);

// An unsigned 32-bit decimal: optional leading "+", digits only; nullopt otherwise or on overflow.
std::optional<std::uint32_t> parse_u32(std::string_view text);

bool contains(std::string_view text, std::string_view needle);

}  // namespace quorvane::commands::git_ops
