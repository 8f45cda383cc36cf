#include "git/grep.hpp"

namespace quorvane::git {

Result<GitChild> grep_tracked_files(const std::string& root, const std::string& pattern,
                                     const std::optional<std::string>& glob) {
    GitArgs args{"grep", "-n", "-I", "-E", "-e", pattern};
    if (glob) {
        args.push_back("--");
        args.push_back(*glob);
    }
    return run_git_capture(root, args);
}

}  // namespace quorvane::git
