/*
 * Looks a bare name up on this process's PATH and returns the hit as a path; the Windows naming
 * rule beside it works on text alone.
 */
#include "platform/path_lookup.hpp"

#include <cstdlib>

#include "platform/process_path_lookup.hpp"

namespace quorvane::platform {

std::optional<std::filesystem::path> find_program(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    // An unset PATH is passed on as an empty one.
    auto found = find_executable_in_path(name, path ? path : "");
    if (!found) return std::nullopt;
    return std::filesystem::path(*found);
}

bool program_on_search_path(std::string_view name) { return find_program(name).has_value(); }

namespace windows_rules {

std::string executable_file_name(const std::string& name) {
    auto last_separator = name.find_last_of("\\/");
    auto dot = name.rfind('.');
    // A dot counts only after the last separator: "a.b\tool" becomes "a.b\tool.exe", while
    // "tool.cmd" stays.
    bool has_extension = dot != std::string::npos && (last_separator == std::string::npos || dot > last_separator);
    return has_extension ? name : name + ".exe";
}

}  // namespace windows_rules

}  // namespace quorvane::platform
