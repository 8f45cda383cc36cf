#include "git/staged_versions.hpp"

#include "git/checked_run.hpp"

namespace quorvane::git {

Result<std::vector<std::string>> staged_versions_only_in_index(const std::string& repo, const std::string& revision) {
    return checked([&] {
        std::vector<std::string> found;
        if (!run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD^{commit}"}).accepted) return found;
        const auto unlike_disk = run_ok_paths(repo, {"diff-files", "-z", "--name-only", "--ignore-submodules", "--"});
        if (unlike_disk.empty()) return found;
        auto staged_unlike = [&](const std::string& commit) {
            return run_ok_paths(repo, {"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--ignore-submodules", commit, "--"});
        };
        const auto unlike_head = staged_unlike("HEAD");
        const auto unlike_revision = staged_unlike(revision);
        for (const auto& path : unlike_disk)
            if (unlike_head.contains(path) && unlike_revision.contains(path)) found.push_back(path);
        return found;
    });
}

}  // namespace quorvane::git
