#pragma once
// Whole files of the working tree and the index: stage, unstage, discard,
// delete untracked files, add an ignore rule. Every path is checked as a
// repository path and reaches git as a literal path after "--".
#include <string>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

Status stage_path(const std::string& repo, const std::string& file_path);
Status unstage_path(const std::string& repo, const std::string& file_path);
// Restores the working-tree file from the index (staged changes are kept).
Status discard_path(const std::string& repo, const std::string& file_path);
Status stage_everything(const std::string& repo);
Status unstage_everything(const std::string& repo);
Status discard_everything(const std::string& repo);
// `git clean -f -d` of exactly these paths, in one run; nothing for an empty list.
// git skips some paths without failing (a repository nested in the working tree):
// a path still there afterwards fails the call, naming it and why it was left.
Status delete_untracked(const std::string& repo, const std::vector<std::string>& file_paths);
// Appends the pattern as one line of the repository's .gitignore unless a line
// equal to it is there; the file's other bytes and its mode are kept.
Status add_ignore_pattern(const std::string& repo, const std::string& pattern);

}  // namespace quorvane::git
