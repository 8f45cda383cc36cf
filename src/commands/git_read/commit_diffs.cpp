/*
 * Answers what a commit changed: as a whole diff, as the diff of one file, or as a list of files.
 * Arguments are checked before git gets them, and the first failure ends the command.
 */
#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/companion_packages.hpp"

namespace quorvane::commands {

git::DiffResult get_diff(std::string path, std::optional<std::string> commit, std::optional<bool> is_merge) {
    require_repository(path);
    // Without a commit there is no revision to check, and the absence itself is passed on.
    if (commit) require(git::validate_revision(*commit));
    return take(git::commit_diff(path, commit, is_merge.value_or(false)));
}

git::FileDiff get_file_diff(std::string path, std::string commit, std::string file_path, std::optional<bool> is_merge) {
    require_repository(path);
    require(git::validate_revision(commit));
    require(git::guard_repo_relative_path(file_path));
    return take(git::commit_file_diff(path, commit, file_path, is_merge.value_or(false)));
}

std::vector<git::CommitFile> get_commit_files(std::string path, std::string commit) {
    require_repository(path);
    require(git::validate_revision(commit));
    auto files = take(git::commit_files(path, commit));
    // A failure here loses the list already read: the caller gets an error, not a partial list.
    require(git::add_companion_packages(path, commit, files));
    return files;
}

}  // namespace quorvane::commands
