/*
 * Builds a table of command names with their JSON arguments, all aimed at one repository path. It
 * runs nothing itself: the caller walks the list and dispatches each entry. Several commands occur
 * more than once with different arguments, such as staged and unstaged, with and without a
 * revision, or different scopes, so that those variants are exercised as well. A new reading
 * command has to be added here by hand to be covered.
 */
#pragma once
// Every reading command of the page, called on one repository: the tests that
// plant programs in a repository's configuration run all of them and count
// what ran. The repository is expected to hold a.txt (changed in the work
// tree), a.uasset, the branches main and topic, and one stash.
#include <string>
#include <utility>
#include <vector>

#include "lib/command_entry.hpp"

namespace quorvane::testing {

// A vector of pairs rather than a map, because names repeat and each repetition must be kept. The
// arguments assume more than the named files: HEAD needs a parent for HEAD~1, a.uasset must be
// committed for the calls that read it at HEAD, and index 0 needs a stash.
inline std::vector<std::pair<std::string, lib::Json>> reading_commands(const std::string& p) {
    using lib::Json;
    // The repository argument is called "path" in some commands and "repoPath" in others, so copy
    // the key from the command's own definition when adding an entry.
    return {
        {"open_repository", {{"path", p}}},
        {"get_repo_info", {{"path", p}}},
        {"get_repo_state", {{"path", p}}},
        {"get_commits", {{"path", p}}},
        {"get_commits_for_graph", {{"path", p}}},
        {"get_branch_heads", {{"path", p}}},
        {"get_working_dir_status", {{"path", p}}},
        {"get_diff", {{"path", p}}},
        {"get_diff", {{"path", p}, {"commit", "HEAD"}}},
        {"get_file_diff", {{"path", p}, {"commit", "HEAD~1"}, {"filePath", "a.txt"}}},
        {"get_commit_files", {{"path", p}, {"commit", "HEAD"}}},
        {"get_local_file_diff", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}},
        {"get_local_file_diff", {{"path", p}, {"filePath", "a.txt"}, {"staged", true}}},
        {"get_file_patch", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}},
        {"get_staged_diff_raw", {{"path", p}}},
        {"get_local_changes_diff", {{"path", p}, {"scope", "all"}}},
        {"get_local_changes_diff", {{"path", p}, {"scope", "unstaged"}}},
        {"get_file_with_changes", {{"path", p}, {"filePath", "a.txt"}, {"staged", false}}},
        {"get_file_with_changes", {{"path", p}, {"filePath", "a.txt"}, {"staged", true}}},
        {"get_diff_range", {{"path", p}, {"fromRef", "topic"}, {"toRef", "main"}}},
        {"get_branch_diff", {{"path", p}, {"branch", "main"}, {"base", "topic"}}},
        {"read_file_base64", {{"repoPath", p}, {"filePath", "a.txt"}}},
        {"read_file_base64", {{"repoPath", p}, {"filePath", "a.txt"}, {"rev", "HEAD"}}},
        {"get_branches", {{"path", p}}},
        {"list_tags", {{"path", p}}},
        {"list_stashes", {{"path", p}}},
        {"get_head_commit_message", {{"path", p}}},
        {"get_branch_tracking", {{"path", p}}},
        {"get_ahead_behind", {{"path", p}}},
        {"get_remote_url", {{"path", p}}},
        {"get_default_branch", {{"path", p}}},
        {"list_remotes", {{"path", p}}},
        {"get_submodules", {{"path", p}}},
        {"lfs_status", {{"path", p}}},
        {"lfs_track_patterns", {{"path", p}}},
        {"get_stash_diff", {{"path", p}, {"index", 0}}},
        {"repo_read_file", {{"repoPath", p}, {"filePath", "a.txt"}}},
        {"repo_grep", {{"repoPath", p}, {"pattern", "one"}}},
        {"repo_grep", {{"repoPath", p}, {"pattern", "one"}, {"fileGlob", "*.txt"}}},
        {"repo_list_files", {{"repoPath", p}}},
        {"repo_list_files", {{"repoPath", p}, {"filter", "txt"}}},
        {"uasset_summary", {{"repoPath", p}, {"filePath", "a.uasset"}, {"rev", "HEAD"}}},
        {"uasset_diff", {{"repoPath", p}, {"filePath", "a.uasset"}, {"oldRev", "HEAD"}}},
        {"get_uasset_file_history", {{"repoPath", p}, {"filePath", "a.txt"}}},
    };
}

}  // namespace quorvane::testing
