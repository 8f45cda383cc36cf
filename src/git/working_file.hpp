#pragma once
// Reading a working-tree file named by a repository-relative path, after the path
// guard: the check that its real location (links resolved) is inside the
// repository and not inside its .git folder.
#include <filesystem>
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

// The canonical form of a path (absolute, links resolved); the failure is the system's text.
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path);

// "Path escapes the repository" when `file` is not `root` or below it (component by
// component); "Reading .git internals is not allowed" when a component below
// `root` is ".git" in any letter case; "Path escapes the repository" too when `file`
// is `root` itself and not a folder. Both paths canonical.
Status check_inside_repository(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace quorvane::git
