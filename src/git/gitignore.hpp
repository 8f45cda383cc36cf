#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::git {

// The new .gitignore bytes with `pattern` appended as one line, or nullopt
// when a line equal to it (both trimmed) is already there. The old bytes are
// kept exactly, whatever their encoding.
std::optional<std::string> gitignore_with_pattern(std::string_view old_text, std::string_view pattern);

// A pattern holding CR, LF or NUL would write more than the one line asked for.
bool is_single_line_pattern(std::string_view pattern);

}  // namespace quorvane::git
