#pragma once
// What commits and the working tree changed: whole diffs, the changed files of a
// commit with their counts, and the diff of one file (rename-aware).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/records.hpp"
#include "git/result.hpp"
#include "git/runner.hpp"

namespace quorvane::git {

// One changed file of a commit.
struct CommitFile {
    std::string path;  // the new path of a rename or copy
    std::string status;  // one character: "M", "A", "D", "R", "C", "T", ...
    std::uint32_t additions = 0;
    std::uint32_t deletions = 0;
    bool is_binary = false;
};

// The number of parents of a commit (lines of `rev-parse <commit>^@`).
Result<std::uint32_t> parent_count(const std::string& repo, const std::string& commit);

// The diff of a commit: against its first parent when `first_parent` is set or the
// commit is a merge (`show --diff-merges=first-parent`), whole-tree-added for a
// root commit. Without a commit: the staged changes.
Result<DiffResult> commit_diff(const std::string& repo, const std::optional<std::string>& commit, bool first_parent);

// The changed files of a commit (against the first parent for a merge), in
// numstat order, each with its status letter and line counts.
Result<std::vector<CommitFile>> commit_files(const std::string& repo, const std::string& commit);

// Both -z listings of diff-tree joined by path: name-status gives the letters,
// numstat the counts; a numstat path missing from the letters gets "M".
std::vector<CommitFile> join_commit_files(std::string_view name_status_z, std::string_view numstat_z);

// The diff of one file and git's text of it. `command` is the git command with
// its mode ("diff", "diff --cached", "diff-tree --root -p --no-commit-id"),
// `revisions` the revisions compared. The display options are added and the
// path follows "--". When the file comes out wholly added and a rename or copy
// in the same comparison produced it, the pair is diffed instead, so the reply
// shows the real changes and `old_path`.
struct SingleFileDiff {
    std::string text;
    std::vector<FileDiff> files;
};
Result<SingleFileDiff> single_file_diff(const std::string& repo, const GitArgs& command, const GitArgs& revisions,
                                        const std::string& path);

// The diff of one file in a commit: root commits through diff-tree --root; the
// base is <commit>^ for a one-parent commit, <commit>^1 for a merge or when
// `first_parent` is asked. A file the commit did not change gives an empty
// "modified" record with the path.
Result<FileDiff> commit_file_diff(const std::string& repo, const std::string& commit, const std::string& path,
                                  bool first_parent);

}  // namespace quorvane::git
