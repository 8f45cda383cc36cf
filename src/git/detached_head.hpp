#pragma once
// The commits a detached HEAD holds that no branch, tag or remote-tracking
// branch holds: leaving HEAD leaves them reachable only through the reflog.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct LooseCommit {
    std::string hash;
    std::string subject;
};

struct CommitsOnlyOnHead {
    std::uint64_t count = 0;           // all of them
    std::vector<LooseCommit> newest;   // the newest few, newest first
};

// Nothing when HEAD is on a branch (or the repository has no commit yet). With
// `target`, the commit HEAD is about to move to, the commits it still holds are
// left out: they stay reachable from the new HEAD.
Result<CommitsOnlyOnHead> commits_only_on_head(const std::string& repo,
                                               const std::optional<std::string>& target = std::nullopt);

}  // namespace quorvane::git
