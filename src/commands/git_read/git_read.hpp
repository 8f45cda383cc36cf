#pragma once
// The git read commands: repository identity and state, history, status and
// every diff, and file contents. Each checks the repository path first, then its
// revision and path arguments, and only then runs git; a failure is thrown as
// CommandFailure with the user-facing message.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/commit_diff.hpp"
#include "git/line_diff.hpp"
#include "git/log.hpp"
#include "git/records.hpp"
#include "git/repository.hpp"

namespace quorvane::commands {

using Json = nlohmann::ordered_json;

// File contents as base64, at a revision or (rev absent) from the working tree.
std::string read_file_base64(std::string repo_path, std::string file_path, std::optional<std::string> rev);

git::RepoInfo open_repository(std::string path);
git::RepoInfo get_repo_info(std::string path);
// What stands at a folder that could not be opened as a repository, so its entry
// can say so: "missing" (nothing there, or it cannot be reached), "notFolder",
// "notRepository", or "repository" (it can be opened now). Links are followed.
std::string repository_folder_state(std::string path);
git::RepoState get_repo_state(std::string path);

// A page of the log of every reference, newest first (limit 100, skip 0 by
// default); `branch` is accepted and has no effect.
std::vector<git::Commit> get_commits(std::string path, std::optional<std::string> branch,
                                     std::optional<std::uint32_t> limit, std::optional<std::uint32_t> skip);
// A page of the topologically ordered history, replied as [commits, []].
struct GraphPage {
    std::vector<git::GraphCommit> commits;
};

// A page of the topologically ordered history (limit 500, skip 0).
GraphPage get_commits_for_graph(std::string path, std::optional<std::uint32_t> limit, std::optional<std::uint32_t> skip);
// The commit ids of the page get_commits_for_graph gives for the same limit and skip.
std::vector<std::string> get_history_ids(std::string path, std::uint32_t limit, std::uint32_t skip);
Json get_branch_heads(std::string path);

git::WorkingDirStatus get_working_dir_status(std::string path);

git::DiffResult get_diff(std::string path, std::optional<std::string> commit, std::optional<bool> is_merge);
git::FileDiff get_file_diff(std::string path, std::string commit, std::string file_path, std::optional<bool> is_merge);
std::vector<git::CommitFile> get_commit_files(std::string path, std::string commit);

// A file's diff too long for one reply, in parts: first every hunk's header with
// the first `line_limit` lines of the diff (5,000 unless asked), and the token
// under which the rest is kept; then the rest's lines, part by part.
struct FileDiffHead {
    git::FileDiff diff;      // the hunks after the first lines hold none
    std::string rest_token;  // empty when the diff is whole
    std::uint64_t rest_lines = 0;
};
// Lines of one hunk (its index in the diff), in order.
struct HunkLines {
    std::uint32_t hunk = 0;
    std::vector<git::DiffLine> lines;
};
struct DiffLinesPart {
    std::vector<HunkLines> hunks;
};
FileDiffHead get_file_diff_head(std::string path, std::string commit, std::string file_path,
                                std::optional<bool> is_merge, std::optional<std::uint32_t> line_limit);
// The `limit` lines that follow the first `skip` lines of the diff kept under
// `token`; fails when that diff is no longer kept.
DiffLinesPart get_file_diff_lines(std::string token, std::uint64_t skip, std::uint32_t limit);

git::DiffResult get_local_file_diff(std::string path, std::string file_path, bool staged);
// The staged or unstaged diff of one file in parts, as get_file_diff_head: its
// rest is read with get_file_diff_lines.
struct LocalFileDiffHead {
    git::DiffResult diff;    // the totals are the whole diff's
    std::string rest_token;  // empty when the diff is whole
    std::uint64_t rest_lines = 0;
};
LocalFileDiffHead get_local_file_diff_head(std::string path, std::string file_path, bool staged,
                                           std::optional<std::uint32_t> line_limit);
std::string get_file_patch(std::string path, std::string file_path, bool staged);
std::string get_staged_diff_raw(std::string path);
std::string get_local_changes_diff(std::string path, std::string scope);

git::FileWithChanges get_file_with_changes(std::string path, std::string file_path, bool staged);
// The same in parts, as get_file_diff_head: the first `line_limit` lines with the
// whole file's totals, then the rest's lines part by part.
struct FileWithChangesHead {
    git::FileWithChanges content;
    std::string rest_token;  // empty when the content is whole
    std::uint64_t rest_lines = 0;
};
FileWithChangesHead get_file_with_changes_head(std::string path, std::string file_path, bool staged,
                                               std::optional<std::uint32_t> line_limit);
// The `limit` lines after the first `skip` of the content kept under `token`.
std::vector<git::ChangedLine> get_file_with_changes_lines(std::string token, std::uint64_t skip, std::uint32_t limit);

std::string get_diff_range(std::string path, std::string from_ref, std::string to_ref);
std::string get_branch_diff(std::string path, std::string branch, std::string base);

}  // namespace quorvane::commands
