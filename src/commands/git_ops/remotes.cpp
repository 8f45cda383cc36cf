// Fetch, pull, push (with the first push of a branch setting its upstream),
// remote URL and default branch, upstream tracking and ahead/behind counts.
#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/conflict.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/parsers.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

std::string checked_remote(const std::optional<std::string>& remote) {
    std::string name = remote.value_or("origin");
    require(git::validate_revision(name));
    return name;
}

}  // namespace

void git_fetch(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    git_ops::run_ok(path, {"fetch", checked_remote(remote)});
}

void git_pull(std::string path, std::optional<std::string> remote, std::optional<std::string> branch) {
    require_repository(path);
    git::GitArgs args{"pull"};
    if (remote) {
        args.push_back(checked_remote(remote));
        if (branch) {
            git_ops::require_plain_ref(*branch);
            args.push_back(*branch);
        }
    }
    git_ops::GitRun pulled = git_ops::run(path, args);
    if (!pulled.ok()) throw CommandFailure(git_ops::map_conflict_failure(pulled.message(), pulled.other_stream()));
}

void git_push(std::string path, std::optional<std::string> remote, std::optional<std::string> branch) {
    require_repository(path);
    git::GitArgs args{"push"};
    if (remote) {
        std::string name = checked_remote(remote);
        if (branch) {
            git_ops::require_plain_ref(*branch);
            args = {"push", "-u", name, *branch};
        } else {
            args.push_back(name);
        }
    }
    git_ops::GitRun pushed = git_ops::run(path, args);
    if (pushed.ok()) return;
    std::string failure = pushed.message();
    if (!git_ops::contains(failure, "no upstream branch") && !git_ops::contains(failure, "--set-upstream"))
        throw CommandFailure(failure);
    std::string branch_now(git_ops::trim(git_ops::run_ok(path, {"branch", "--show-current"})));
    if (branch_now.empty()) throw CommandFailure(failure);
    // The full ref name: a branch name is pushed as itself, never read as a refspec.
    git_ops::run_ok(path, {"push", "--set-upstream", remote.value_or("origin"), "refs/heads/" + branch_now});
}

std::string get_remote_url(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    return std::string(git_ops::trim(git_ops::run_ok(path, {"remote", "get-url", checked_remote(remote)})));
}

std::optional<std::string> get_default_branch(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    std::string name = checked_remote(remote);
    git_ops::GitRun head = git_ops::run(path, {"rev-parse", "--abbrev-ref", name + "/HEAD"});
    if (!head.ok()) return std::nullopt;
    std::string text = head.text();
    std::string_view value = git_ops::trim(text);
    std::string prefix = name + "/";
    if (!value.starts_with(prefix)) return std::nullopt;
    return std::string(value.substr(prefix.size()));
}

std::vector<BranchTracking> get_branch_tracking(std::string path) {
    require_repository(path);
    return git_ops::parse_branch_tracking(git_ops::run_ok(
        path, {"for-each-ref", "--format=%(refname:short)%00%(upstream:short)%00%(upstream:track)", "refs/heads"}));
}

AheadBehind get_ahead_behind(std::string path) {
    require_repository(path);
    if (!git_ops::run(path, {"rev-parse", "--abbrev-ref", "@{u}"}).ok()) return {};
    return git_ops::parse_left_right_count(
        git_ops::run_ok(path, {"rev-list", "--left-right", "--count", "HEAD...@{u}", "--"}));
}

}  // namespace quorvane::commands
