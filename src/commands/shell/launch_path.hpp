#pragma once
// The check of every path handed to a file manager, a terminal or an editor:
// it refuses what could make the started program, or a command interpreter on
// the way, do anything other than open that path.
#include <optional>
#include <string>
#include <string_view>

#include "platform/path_style.hpp"

namespace quorvane::commands {

// The characters refused in a launch path on Windows, where cmd may read the
// path on its way to the program, in this order.
inline constexpr std::string_view launch_forbidden_chars = "\"'&|<>^`%();!";

// At least two bytes and beginning with two backslashes or two forward slashes.
bool is_unc_like_path(std::string_view text);

// Nothing when the path may be launched, else the message that refuses it. On
// every system a path must be absolute (so no program reads it as an option) and
// hold no line break or NUL. On Windows the characters above, UNC paths and URLs
// are refused too; elsewhere the path reaches the program as one argument that no
// shell reads, so "app (old)" or "R&D" are ordinary folders.
std::optional<std::string> check_launch_path(std::string_view path,
                                             platform::PathStyle style = platform::host_path_style());

// check_launch_path, throwing its message as a CommandFailure.
void require_launch_path(std::string_view path);

}  // namespace quorvane::commands
