/*
 * Finds the files whose staged version would be lost if the index were rewritten from a commit,
 * and refuses such a step unless the user agreed. The search keeps the paths common to three git
 * listings: index against disk, index against HEAD, and index against the target revision. Nothing
 * here writes to the index, so the refusal has to run before the step that does.
 */
#include "git/staged_versions.hpp"

#include "git/checked_run.hpp"
#include "git/failure.hpp"
#include "git/repository_refusal.hpp"
#include "git/staged_lines.hpp"
#include "git/text.hpp"

namespace quorvane::git {

Result<std::vector<std::string>> staged_versions_only_in_index(const std::string& repo, const std::string& revision,
                                                               const std::optional<std::string>& scope) {
    return checked([&] {
        std::vector<std::string> found;
        GitArgs unlike_disk_args{"diff-files", "-z", "--name-only", "--ignore-submodules", "--"};
        if (scope) unlike_disk_args.push_back(*scope);
        const auto unlike_disk = run_ok_paths(repo, unlike_disk_args);
        // When the index matches the disk throughout the scope, the commits need no comparing.
        if (unlike_disk.empty()) return found;
        // Before the first commit the index is the only place any staged version is kept.
        if (!run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD^{commit}"}).accepted)
            return std::vector<std::string>(unlike_disk.begin(), unlike_disk.end());
        auto staged_unlike = [&](const std::string& commit) {
            GitArgs args{"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--ignore-submodules", commit, "--"};
            if (scope) args.push_back(*scope);
            return run_ok_paths(repo, args);
        };
        const auto unlike_head = staged_unlike("HEAD");
        const auto unlike_revision = revision == "HEAD" ? unlike_head : staged_unlike(revision);
        // With v1 in HEAD, v2 both staged and in the revision, and v3 on disk, the path is not in
        // unlike_revision and goes unreported: the rewrite puts v2 back.
        for (const auto& path : unlike_disk)
            if (unlike_head.contains(path) && unlike_revision.contains(path)) found.push_back(path);
        return found;
    });
}

void refuse_dropping_staged_versions(const std::string& repo, const std::string& revision, const std::optional<std::string>& scope,
                                     const std::optional<std::vector<std::string>>& consented, RepositoryRefusal kind) {
    refuse_unconsented_drops(staged_versions_only_in_index(repo, revision, scope).value(), consented, kind);
}

}  // namespace quorvane::git
