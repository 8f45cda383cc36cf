// Branches: list, checkout, create, rename, delete (local and on a remote).
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/network_operation.hpp"
#include "git/branch.hpp"

namespace quorvane::commands {

// A listing that fails leaves through take as a thrown failure, so an empty vector means
// git::list_branches succeeded and found nothing.
std::vector<Branch> get_branches(std::string path) {
    require_repository(path);
    return take(git::list_branches(path));
}

// There is no value to unwrap, so require is used instead of take: returning at all means the
// checkout succeeded.
void checkout_branch(std::string path, std::string branch_name) {
    require_repository(path);
    require(git::checkout_branch(path, branch_name));
}

// Both optional choices are settled inside one git::create_branch call; a from_branch of nullopt
// is handed on as it is, and no second checkout call follows here.
Branch create_branch(std::string path, std::string branch_name, std::optional<std::string> from_branch,
                     bool checkout) {
    require_repository(path);
    return take(git::create_branch(path, branch_name, from_branch, checkout));
}

void rename_branch(std::string path, std::string old_name, std::string new_name) {
    require_repository(path);
    require(git::rename_branch(path, old_name, new_name));
}

// The target goes down as given, nullopt included, so the choice of what HEAD is compared with
// rests with git::commits_only_on_head.
git::CommitsOnlyOnHead list_commits_only_on_head(std::string path, std::optional<std::string> target) {
    require_repository(path);
    return take(git::commits_only_on_head(path, target));
}

// The returned commit is the caller's to keep, as nothing here stores it.
std::string delete_branch(std::string path, std::string branch_name, bool force) {
    require_repository(path);
    return take(git::delete_branch(path, branch_name, force));
}

std::string delete_remote_branch(std::string path, std::string remote, std::string branch, std::optional<EventChannel> on_progress,
                                 std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    // The path is checked before the operation is built, so a path that fails throws while
    // on_progress and operation_id are still unmoved.
    require_repository(path);
    // The channel and id are moved from here and must not be read afterwards. The operation is a
    // named local so that it outlives the call using its control().
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    return take(git::delete_remote_branch(path, remote, branch, operation.control()));
}

// The commit is the one delete_remote_branch replied for the same remote and branch; the caller
// has to have kept it.
void restore_remote_branch(std::string path, std::string remote, std::string branch, std::string commit,
                           std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
                           std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::restore_remote_branch(path, remote, branch, commit, operation.control()));
}

}  // namespace quorvane::commands
