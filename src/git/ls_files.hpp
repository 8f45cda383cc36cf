#pragma once
// The tracked paths of a repository (`git ls-files`).
#include <string>
#include <vector>

#include "git/result.hpp"
#include "git/runner.hpp"

namespace quorvane::git {

// `git ls-files` in `root`: one path a line, with git's default quoting.
Result<GitChild> list_tracked_files(const std::string& root);

// The untracked paths the ignore rules cover, relative to `root`; a wholly
// ignored folder is one entry ending in "/".
Result<std::vector<std::string>> list_ignored_paths(const std::string& root);

}  // namespace quorvane::git
