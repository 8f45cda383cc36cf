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

using git::split_lines;
using git::trim;

// Removes Unicode white space at the end only.
std::string_view trim_end(std::string_view text);

// An unsigned 32-bit decimal: optional leading "+", digits only; nullopt otherwise or on overflow.
std::optional<std::uint32_t> parse_u32(std::string_view text);

bool contains(std::string_view text, std::string_view needle);

// Splits at `separator` into at most `max_pieces` pieces; the last piece keeps
// any further separators.
std::vector<std::string_view> split_at_most(std::string_view text, char separator, std::size_t max_pieces);

}  // namespace quorvane::commands::git_ops
