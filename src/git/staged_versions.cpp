#include "git/staged_versions.hpp"

#include <set>

#include "git/checked_run.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

std::set<std::string> listed(const std::string& repo, const GitArgs& args) {
    std::set<std::string> paths;
    const std::string out = run_ok(repo, args);
    for (auto field : split_nul_fields(out))
        if (!field.empty()) paths.emplace(field);
    return paths;
}

}  // namespace

Result<std::vector<std::string>> staged_versions_only_in_index(const std::string& repo, const std::string& revision) {
    return checked([&] {
        std::vector<std::string> found;
        if (!run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD^{commit}"}).accepted) return found;
        const auto unlike_disk = listed(repo, {"diff-files", "-z", "--name-only", "--ignore-submodules", "--"});
        if (unlike_disk.empty()) return found;
        const auto unlike_head = listed(repo, {"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--ignore-submodules", "HEAD", "--"});
        const auto unlike_revision =
            listed(repo, {"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--ignore-submodules", revision, "--"});
        for (const auto& path : unlike_disk)
            if (unlike_head.contains(path) && unlike_revision.contains(path)) found.push_back(path);
        return found;
    });
}

}  // namespace quorvane::git
