#include "git/ls_files.hpp"

namespace quorvane::git {

Result<GitChild> list_tracked_files(const std::string& root) { return run_git_capture(root, {"ls-files"}); }

}  // namespace quorvane::git
