/*
 * Gives diffs as parsed results or as plain text: local changes of a file or a scope, staged
 * changes, and differences between references or branches. Each command checks only the repository
 * here and leaves its other arguments to the git call.
 */
#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/local_diff.hpp"

namespace quorvane::commands {

// Runs the same git::local_file_diff as get_file_patch, but keeps the parsed files where that one
// keeps the text.
git::DiffResult get_local_file_diff(std::string path, std::string file_path, bool staged) {
    require_repository(path);
    return git::make_diff_result(take(git::local_file_diff(path, file_path, staged)).files);
}

std::string get_file_patch(std::string path, std::string file_path, bool staged) {
    require_repository(path);
    return take(git::local_file_diff(path, file_path, staged)).text;
}

std::string get_staged_diff_raw(std::string path) {
    require_repository(path);
    return take(git::staged_diff_text(path));
}

// `scope` is not interpreted here; it is handed on as it came.
std::string get_local_changes_diff(std::string path, std::string scope) {
    require_repository(path);
    return take(git::local_changes_diff_text(path, scope));
}

std::string get_diff_range(std::string path, std::string from_ref, std::string to_ref) {
    require_repository(path);
    return take(git::range_diff_text(path, from_ref, to_ref));
}

std::string get_branch_diff(std::string path, std::string branch, std::string base) {
    require_repository(path);
    return take(git::branch_diff_text(path, branch, base));
}

}  // namespace quorvane::commands
