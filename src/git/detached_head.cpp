/*
 * Asks git twice over one revision range, first for the total and then for a short list, after
 * ruling out a HEAD that has nothing to lose. An optional destination commit narrows that range
 * for both reads.
 */
#include "git/detached_head.hpp"

#include "git/checked_run.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// Caps the list only: with 12 such commits, count is 12 and newest holds 10.
constexpr int newest_listed = 10;

const GitArgs held_by_no_ref = {"HEAD", "--not", "--branches", "--tags", "--remotes"};

}  // namespace

Result<CommitsOnlyOnHead> commits_only_on_head(const std::string& repo, const std::optional<std::string>& target) {
    return checked([&] {
        CommitsOnlyOnHead found;
        // symbolic-ref succeeds only when HEAD names a ref, so success here means not detached.
        if (run_checked(repo, {"symbolic-ref", "-q", "HEAD"}).accepted) return found;
        if (!run_checked(repo, {"rev-parse", "--verify", "-q", "HEAD"}).accepted) return found;
        GitArgs held = held_by_no_ref;
        if (target) {
            // A leading '-' would reach git as an option instead of a revision.
            if (target->empty() || target->front() == '-') throw GitError(repository_refusal(RepositoryRefusal::revision_not_usable, *target));
            GitChild resolved = run_checked(repo, {"rev-parse", "--verify", "-q", *target + "^{commit}"});
            if (!resolved.accepted) throw GitError(repository_refusal(RepositoryRefusal::revision_not_usable, *target));
            // Lands after --not, so the target's whole history is excluded too.
            held.emplace_back(trim(resolved.out));
        }
        GitArgs count{"rev-list", "--count"};
        count.insert(count.end(), held.begin(), held.end());
        count.push_back("--");
        found.count = parse_u32(trim(run_ok(repo, count))).value_or(0);
        if (found.count == 0) return found;
        GitArgs log{"log", "-z", "--format=%H%x1f%s", "--max-count=" + std::to_string(newest_listed)};
        log.insert(log.end(), held.begin(), held.end());
        log.push_back("--");
        const std::string listed = run_ok(repo, log);
        for (auto record : split_nul_fields(listed)) {
            auto pieces = split_at_most(record, '\x1f', 2);
            if (pieces.size() == 2) found.newest.push_back({std::string(pieces[0]), std::string(pieces[1])});
        }
        return found;
    });
}

}  // namespace quorvane::git
