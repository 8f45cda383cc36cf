/*
 * Runs git ls-files, handing back tracked paths as the raw child result and ignored ones as a
 * parsed list.
 */
#include "git/ls_files.hpp"

#include "git/text.hpp"

namespace quorvane::git {

Result<GitChild> list_tracked_files(const std::string& root) { return run_git_capture(root, {"ls-files"}); }

Result<std::vector<std::string>> list_ignored_paths(const std::string& root) {
    // With -z git prints paths unquoted and NUL-terminated, so even a newline in a name survives.
    auto run = run_git_capture(root, {"ls-files", "-z", "--others", "--ignored", "--exclude-standard", "--directory"});
    if (!run) return fail(run.error());
    if (run->exit_code != 0) return fail(std::string(trim(decode_utf8_lossy(run->err))));
    std::vector<std::string> paths;
    for (auto field : split_nul_fields(run->out))
        if (!field.empty()) paths.emplace_back(field);
    return paths;
}

}  // namespace quorvane::git
