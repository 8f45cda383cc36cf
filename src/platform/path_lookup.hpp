#pragma once
// Finding a program by name on this process's search path, in process (the
// stand-in for running `where` and reading its exit code).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

// The first executable regular file called `name` in the absolute folders of
// PATH; the current folder is never searched. A name holding "/" is not searched for.
std::optional<std::filesystem::path> find_program(std::string_view name);

// Whether `name` is a program that can be found on the search path.
bool program_on_search_path(std::string_view name);

namespace windows_rules {

// The file the Windows program search looks for: ".exe" is added to a name
// without an extension.
std::string executable_file_name(const std::string& name);

}  // namespace windows_rules

}  // namespace quorvane::platform
