/*
 * Reads git's answer from the exit code: 0 means ignored, 1 means not ignored, and any other code
 * becomes a failure carrying git's trimmed error text or, when that is blank, the code.
 */
#include "git/check_ignore.hpp"

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

Result<bool> is_path_ignored(const std::string& root, const std::string& relative) {
    auto run = run_git_capture(root, {"check-ignore", "-q", "--", relative});
    if (!run) return fail(run.error());
    if (run->exit_code == 0) return true;
    if (run->exit_code == 1) return false;
    std::string error(trim(decode_utf8_lossy(run->err)));
    if (error.empty()) error = "git check-ignore failed with exit code " + std::to_string(run->exit_code);
    return fail(error);
}

}  // namespace quorvane::git
