#pragma once
// Remotes: fetch, pull, push (the first push of a branch sets its upstream), a
// remote's URL and default branch, and how far HEAD is from its upstream.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/network.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct AheadBehind {
    std::uint32_t ahead = 0;
    std::uint32_t behind = 0;
};

// How a pull joins diverged branches when the user chose for this pull;
// git's own configuration decides when there is no choice.
enum class PullMode { configured, merge, rebase };

// The remote defaults to "origin" wherever it is optional. fetch, pull and push
// run under the network control (progress, cancel, silence limit; git/network.hpp).
Status fetch(const std::string& repo, const std::optional<std::string>& remote, const NetworkControl& control = {});
// Without a remote, the branch's own upstream; a branch needs a remote. Stops on
// conflicts with the "CONFLICT: " reply, on diverged branches that nothing says
// how to join with the "DIVERGED: " reply and git's last meaningful line. Fetches
// first and writes nothing when the fetched commit would write over untracked
// or ignored files (refuse_writing_over_in_the_way, "Nothing was pulled: ...").
Status pull(const std::string& repo, const std::optional<std::string>& remote, const std::optional<std::string>& branch,
            const NetworkControl& control = {}, PullMode mode = PullMode::configured);
// With a branch, `push -u remote branch`. A branch without upstream is pushed
// again as refs/heads/<current> with --set-upstream.
Status push(const std::string& repo, const std::optional<std::string>& remote, const std::optional<std::string>& branch,
            const NetworkControl& control = {});
Result<std::string> remote_url(const std::string& repo, const std::optional<std::string>& remote);
// The branch the remote's HEAD names; nullopt when git does not know it.
Result<std::optional<std::string>> default_branch(const std::string& repo, const std::optional<std::string>& remote);
// The repository's remotes in git's order, and the remote the checked-out
// branch tracks (null on a detached HEAD or a branch without upstream).
struct Remotes {
    std::vector<std::string> names;
    std::optional<std::string> tracked;
};
Result<Remotes> remotes(const std::string& repo);

// Zero counts when HEAD has no upstream.
Result<AheadBehind> ahead_behind(const std::string& repo);

// Output of "rev-list --left-right --count A...B".
AheadBehind parse_left_right_count(std::string_view output);

}  // namespace quorvane::git
