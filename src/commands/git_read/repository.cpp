/*
 * Identifies a repository and tells what stands at a folder. Three commands throw on failure,
 * while repository_folder_state answers with a word instead.
 */
#include <filesystem>
#include <system_error>

#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {

git::RepoInfo open_repository(std::string path) {
    require_repository(path);
    return take(git::build_repo_info(path));
}

// Makes no separate repository check; a failure comes from build_repo_info itself.
git::RepoInfo get_repo_info(std::string path) { return take(git::build_repo_info(path)); }

git::RepoState get_repo_state(std::string path) {
    require_repository(path);
    return git::repo_state(path);
}

std::string repository_folder_state(std::string path) {
    // A system call would stop reading the path at a NUL and look at a different, shorter one.
    if (path.empty() || path.find('\0') != std::string::npos) return "missing";
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return "missing";
    if (!std::filesystem::is_directory(status)) return "notFolder";
    return git::is_git_repository(path) ? "repository" : "notRepository";
}

}  // namespace quorvane::commands
