// Fetch, pull, push, remote URL and default branch, upstream tracking and
// ahead/behind counts.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/branch.hpp"
#include "git/remote.hpp"

namespace quorvane::commands {

void git_fetch(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    require(git::fetch(path, remote));
}

void git_pull(std::string path, std::optional<std::string> remote, std::optional<std::string> branch) {
    require_repository(path);
    require(git::pull(path, remote, branch));
}

void git_push(std::string path, std::optional<std::string> remote, std::optional<std::string> branch) {
    require_repository(path);
    require(git::push(path, remote, branch));
}

std::string get_remote_url(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    return take(git::remote_url(path, remote));
}

std::optional<std::string> get_default_branch(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    return take(git::default_branch(path, remote));
}

std::vector<BranchTracking> get_branch_tracking(std::string path) {
    require_repository(path);
    return take(git::branch_tracking(path));
}

AheadBehind get_ahead_behind(std::string path) {
    require_repository(path);
    return take(git::ahead_behind(path));
}

}  // namespace quorvane::commands
