// Fetch, pull, push, remote URL and default branch, upstream tracking and
// ahead/behind counts.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/network_operation.hpp"
#include "git/branch.hpp"
#include "git/remote.hpp"
#include "git/repository_refusal.hpp"

namespace quorvane::commands {

// `operation` must outlive the fetch: control() refers into it, and its destructor closes the
// progress channel, also when a failure is thrown.
void git_fetch(std::string path, std::optional<std::string> remote, std::optional<EventChannel> on_progress,
               std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::fetch(path, remote, operation.control()));
}

// The mode is settled before the operation is registered, so an unknown one is refused with
// nothing to cancel.
void git_pull(std::string path, std::optional<std::string> remote, std::optional<std::string> branch,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds, std::optional<std::string> mode) {
    require_repository(path);
    git::PullMode pull_mode = git::PullMode::configured;
    // An absent optional equals neither text, so it passes both comparisons and the last test too,
    // leaving `configured`. Text other than "merge" or "rebase", the empty string included, is
    // refused.
    if (mode == "merge") pull_mode = git::PullMode::merge;
    else if (mode == "rebase") pull_mode = git::PullMode::rebase;
    else if (mode) throw CommandFailure(git::repository_refusal(git::RepositoryRefusal::pull_mode_invalid, *mode));
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::pull(path, remote, branch, operation.control(), pull_mode));
}

// Remote and branch are passed on even when absent; no default is filled in here.
void git_push(std::string path, std::optional<std::string> remote, std::optional<std::string> branch,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::push(path, remote, branch, operation.control()));
}

// Takes no path: operations of all repositories share one registry and are told apart by id alone.
// It can reach a command only while that command's NetworkOperation exists.
void cancel_git_operation(std::string operation_id) { network_operations().cancel(operation_id); }

std::vector<git::SilentWritingGitEntry> list_silent_writing_gits(std::string path) { return git::silent_writing_gits(path); }

// Unlike cancel_git_operation, this takes a number and does not use the registry of network
// operations.
bool stop_writing_git(std::uint64_t id) { return git::stop_writing_git(id); }

std::string get_remote_url(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    return take(git::remote_url(path, remote));
}

// An absent remote is left for git::default_branch to deal with.
std::optional<std::string> get_default_branch(std::string path, std::optional<std::string> remote) {
    require_repository(path);
    return take(git::default_branch(path, remote));
}

std::vector<BranchTracking> get_branch_tracking(std::string path) {
    require_repository(path);
    return take(git::branch_tracking(path));
}

// Gives counts only, while get_branch_tracking also names the branches and upstreams.
AheadBehind get_ahead_behind(std::string path) {
    require_repository(path);
    return take(git::ahead_behind(path));
}

Remotes list_remotes(std::string path) {
    require_repository(path);
    return take(git::remotes(path));
}

}  // namespace quorvane::commands
