#include "git/ls_files.hpp"

namespace quorvane::git {

Result<GitOutput> list_tracked_files(const std::string& root) { return run_git_capture(root, {"ls-files"}); }

}  // namespace quorvane::git
