// Whether a conflicted file still holds git's markers, asked before it is marked resolved.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/repo_file_open.hpp"
#include "git/conflict_markers.hpp"
#include "git/repo_file.hpp"
#include "git/checks.hpp"

#include <filesystem>

namespace quorvane::commands {
namespace {

// Markers past this many bytes of a text file are not looked for.
constexpr std::uint64_t marker_scan_limit = 16u * 1024 * 1024;
// As git decides: a NUL byte among the first 8000 makes a file binary.
constexpr std::size_t binary_probe_bytes = 8000;

}  // namespace

bool file_holds_conflict_markers(std::string path, std::string file_path) {
    std::string root = take(git::resolve_repo_root(path));
    require(git::guard_repo_relative_path(file_path));
    auto file = git::resolve_repo_file(root, file_path, "Reading .git internals is not allowed");
    if (!file) return false;  // deleted in the working tree: no text to hold markers
    std::error_code error;
    if (std::filesystem::is_directory(file.value().canonical_file, error)) return false;  // a submodule
    auto place = open_repo_folder_of(file.value().canonical_root, file.value().relative);
    if (place.error) return false;
    auto read = read_repo_file_at(place, file_path, marker_scan_limit);
    if (!read.ok()) throw CommandFailure("Cannot read file: " + read.message);
    std::string_view bytes = read.bytes;
    if (bytes.substr(0, binary_probe_bytes).find('\0') != std::string_view::npos) return false;
    return git::holds_conflict_markers(bytes);
}

}  // namespace quorvane::commands
