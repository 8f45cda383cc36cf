#pragma once
// Resolving a repository-relative path the user (or a model) gave to the real
// file it names, refusing everything that would lead out of the repository or
// into its .git folder once links are resolved.
#include <filesystem>
#include <string>
#include <string_view>

#include "git/result.hpp"

namespace quorvane::git {

struct RepoFile {
    std::filesystem::path canonical_root;
    std::filesystem::path canonical_file;
    // The file below the root, "/"-separated: the path git knows it by.
    std::string relative;
};

// In this order: guard_repo_relative_path on `relative` (its messages);
// "Cannot resolve repository root: <error>"; "File not found: <error>";
// "Path escapes the repository" unless the resolved file lies below the
// resolved root (compared component by component); `dot_git_message` when a
// component below the root is ".git" in any letter case. Directories pass.
Result<RepoFile> resolve_repo_file(const std::string& root, std::string_view relative,
                                   std::string_view dot_git_message);

}  // namespace quorvane::git
