#pragma once
// The check of every path handed to a file manager, a terminal or an editor:
// it refuses what could make the started program, or a command interpreter on
// the way, do anything other than open that path.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::commands {

// The characters refused in a launch path, in this order.
inline constexpr std::string_view launch_forbidden_chars = "\"'&|<>^`%();!";

// At least two bytes and beginning with two backslashes or two forward slashes.
bool is_unc_like_path(std::string_view text);

// Nothing when the path may be launched, else the message that refuses it. Besides
// the characters above, a path must be absolute (so no program reads it as an option).
std::optional<std::string> check_launch_path(std::string_view path);

// check_launch_path, throwing its message as a CommandFailure.
void require_launch_path(std::string_view path);

}  // namespace quorvane::commands
