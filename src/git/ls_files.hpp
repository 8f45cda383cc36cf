#pragma once
// The tracked paths of a repository (`git ls-files`).
#include <string>

#include "git/result.hpp"
#include "git/runner.hpp"

namespace quorvane::git {

// `git ls-files` in `root`: one path a line, with git's default quoting.
Result<GitChild> list_tracked_files(const std::string& root);

}  // namespace quorvane::git
