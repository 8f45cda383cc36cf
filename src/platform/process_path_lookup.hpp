#pragma once
// The search of a child's PATH for the program to start (the process layer's own
// lookup: posix_spawnp would search the parent's PATH, not the child's).
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

// The first executable regular file named `name` in the absolute ":"-separated
// folders of `path_value`, in order; empty and relative entries are skipped, so
// the current folder is never searched. A name holding "/" is not searched: it
// is returned when it names an executable file.
std::optional<std::string> find_executable_in_path(std::string_view name, std::string_view path_value);

}  // namespace quorvane::platform
