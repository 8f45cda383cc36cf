/*
 * Lists the commands that read a repository: its state, history, file contents and diffs. Every
 * row is made with command, not writing_command. The rows are searched after the settings and
 * shell table and before the one for Git operations, and a match runs on the worker pool like the
 * commands of the other families.
 */
#include "commands/git_read/git_read.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

// Rows ending in _head take a lineLimit, and those ending in _lines take a token with skip and
// limit. The _lines rows receive no path, commit or file name, so the token alone has to tell the
// function which text is meant. With skip 200 and limit 100, for instance, the page asks for a
// window of the text, not for the diff anew.
constexpr CommandEntry git_read_entries[] = {
    command<"read_file_base64", &commands::read_file_base64, "repoPath", "filePath", "rev">(),
    command<"open_repository", &commands::open_repository, "path">(),
    command<"repository_folder_state", &commands::repository_folder_state, "path">(),
    command<"get_repo_info", &commands::get_repo_info, "path">(),
    command<"get_repo_state", &commands::get_repo_state, "path">(),
    command<"get_commits", &commands::get_commits, "path", "branch", "limit", "skip">(),
    command<"get_commits_for_graph", &commands::get_commits_for_graph, "path", "limit", "skip">(),
    command<"get_history_ids", &commands::get_history_ids, "path", "limit", "skip">(),
    command<"get_branch_heads", &commands::get_branch_heads, "path">(),
    command<"get_working_dir_status", &commands::get_working_dir_status, "path">(),
    command<"get_diff", &commands::get_diff, "path", "commit", "isMerge">(),
    command<"get_file_diff", &commands::get_file_diff, "path", "commit", "filePath", "isMerge">(),
    command<"get_file_diff_head", &commands::get_file_diff_head, "path", "commit", "filePath", "isMerge", "lineLimit">(),
    command<"get_file_diff_lines", &commands::get_file_diff_lines, "token", "skip", "limit">(),
    command<"get_commit_files", &commands::get_commit_files, "path", "commit">(),
    command<"get_local_file_diff", &commands::get_local_file_diff, "path", "filePath", "staged">(),
    command<"get_local_file_diff_head", &commands::get_local_file_diff_head, "path", "filePath", "staged", "lineLimit">(),
    command<"get_file_patch", &commands::get_file_patch, "path", "filePath", "staged">(),
    command<"get_staged_diff_raw", &commands::get_staged_diff_raw, "path">(),
    command<"get_local_changes_diff", &commands::get_local_changes_diff, "path", "scope">(),
    command<"get_file_with_changes", &commands::get_file_with_changes, "path", "filePath", "staged">(),
    command<"get_file_with_changes_head", &commands::get_file_with_changes_head, "path", "filePath", "staged", "lineLimit">(),
    command<"get_file_with_changes_lines", &commands::get_file_with_changes_lines, "token", "skip", "limit">(),
    command<"get_diff_range", &commands::get_diff_range, "path", "fromRef", "toRef">(),
    command<"get_branch_diff", &commands::get_branch_diff, "path", "branch", "base">(),
};
// Array and span are both constant-initialized, so the table is ready before any dynamic
// initializer runs, whatever the order of the source files.
const CommandTable git_read_commands{git_read_entries};

}  // namespace quorvane::lib
