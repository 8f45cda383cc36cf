/*
 * Serves pages of the commit history and the branch heads. Each command checks the repository,
 * fills in defaults where its arguments are optional, and throws if git's answer is a failure.
 */
#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/history_pages.hpp"
#include "git/log.hpp"

namespace quorvane::commands {

std::vector<git::Commit> get_commits(std::string path, std::optional<std::string> branch,
                                     std::optional<std::uint32_t> limit, std::optional<std::uint32_t> skip) {
    require_repository(path);
    return take(git::commit_log(path, limit.value_or(100), skip.value_or(0)));
}

GraphPage get_commits_for_graph(std::string path, std::optional<std::uint32_t> limit, std::optional<std::uint32_t> skip) {
    require_repository(path);
    return {take(git::history_page(path, limit.value_or(500), skip.value_or(0)))};
}

// Has no defaults of its own: to match a graph page requested without arguments, pass 500 and 0.
std::vector<std::string> get_history_ids(std::string path, std::uint32_t limit, std::uint32_t skip) {
    require_repository(path);
    return take(git::history_page_ids(path, limit, skip));
}

Json get_branch_heads(std::string path) {
    require_repository(path);
    return take(git::branch_heads(path));
}

}  // namespace quorvane::commands
