#pragma once
// How an editor chosen by the user is started.
#include <string>
#include <string_view>
#include <vector>

#include "platform/detached_launch.hpp"

namespace quorvane::platform {

// The launch of `program` (a bare name or an absolute path) with `args`.
LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args);

// Whether a custom editor's text is an absolute path on this platform.
bool is_absolute_program_path(std::string_view program);

namespace windows_rules {

// An absolute path is started directly; a bare name through `cmd /c`, which
// finds editors installed as scripts (code.cmd).
LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args);

// A drive letter followed by a root separator ("C:\", "d:/").
bool is_absolute_program_path(std::string_view program);

}  // namespace windows_rules

namespace linux_rules {

// Started directly; a bare name is found on PATH.
LaunchRequest editor_launch(const std::string& program, std::vector<std::string> args);

// Begins with "/".
bool is_absolute_program_path(std::string_view program);

}  // namespace linux_rules

}  // namespace quorvane::platform
