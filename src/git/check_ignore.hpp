#pragma once
// Whether git ignores a path (`git check-ignore`).
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

// True when `relative` ("/"-separated, below `root`) is ignored; false when it
// is not. Anything else, including git that cannot start or exits 128 (not a
// repository, a bad path), is a failure: callers that guard content must treat
// it as a refusal, never as "not ignored".
Result<bool> is_path_ignored(const std::string& root, const std::string& relative);

}  // namespace quorvane::git
