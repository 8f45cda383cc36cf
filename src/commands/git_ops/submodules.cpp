// Submodules: the recursive list with state, init and update.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/network_operation.hpp"
#include "git/submodule.hpp"

namespace quorvane::commands {

// git::list_submodules hands back the list itself, so there is no result to unwrap with take.
std::vector<Submodule> get_submodules(std::string path) {
    require_repository(path);
    return git::list_submodules(path);
}

// Runs without a NetworkOperation, so it has no progress channel and no id to cancel by.
void init_submodule(std::string repo_path, std::optional<std::string> submodule_path) {
    require_repository(repo_path);
    require(git::init_submodule(repo_path, submodule_path));
}

// An update may have to fetch commits, so it gets progress, a cancel id and a silence limit.
// `operation` stays alive until the call ends because control() refers into it.
void update_submodule(std::string repo_path, std::optional<std::string> submodule_path, bool init,
                      std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
                      std::optional<std::uint32_t> silence_seconds) {
    require_repository(repo_path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::update_submodule(repo_path, submodule_path, init, operation.control()));
}

}  // namespace quorvane::commands
