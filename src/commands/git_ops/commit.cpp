// Commit, amend and the last commit's message.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/commit.hpp"

namespace quorvane::commands {

// The false selects a new commit in the function amend_commit also uses; no expected head is
// passed.
git::Commit create_commit(std::string path, std::string message) {
    require_repository(path);
    return take(git::commit_changes(path, message, false));
}

// The true turns the shared call into an amend, and expected_head goes along unchanged, nullopt
// when the caller names none.
git::Commit amend_commit(std::string path, std::string message, std::optional<std::string> expected_head) {
    require_repository(path);
    return take(git::commit_changes(path, message, true, expected_head));
}

git::HeadMessage get_head_commit_message(std::string path) {
    require_repository(path);
    return take(git::head_commit_message(path));
}

}  // namespace quorvane::commands
