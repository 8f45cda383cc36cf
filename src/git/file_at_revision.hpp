#pragma once
// The bytes of one repository file at a revision, as git would check it out
// (smudge and end-of-line filters applied: a Git LFS file yields its content).
#include <optional>
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

// Runs `git cat-file --filters <rev>:<path>` (backslashes in path become "/").
// Returns the bytes; std::nullopt when the path does not exist at that revision;
// or a failure: "Revision '<rev>' was not found in this repository", the Git LFS
// message, "Failed to read '<path>' at revision '<rev>': <git's text>", or
// run_git_capture's start failure. The caller has already checked root
// (resolve_repo_root), rev (validate_revision) and path (guard_repo_relative_path).
Result<std::optional<std::string>> read_file_at_revision(const std::string& root, const std::string& rev,
                                                         const std::string& path);

inline constexpr const char* LFS_UNAVAILABLE_MESSAGE =
    "The old version of this file is stored in Git LFS and could not be retrieved. Run 'git lfs pull' or check "
    "your network connection, then try again.";

}  // namespace quorvane::git
