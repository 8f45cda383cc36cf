// Commit, amend and the last commit's message.
#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/text.hpp"
#include "git/log.hpp"

namespace quorvane::commands {
namespace {

// Fields are NUL-separated, so a "|" in a name, an address or the subject stays in its field.
git::Commit read_head_commit(const std::string& path) {
    std::string output = git_ops::run_ok(path, {"log", "-1", std::string(git::COMMIT_LOG_FORMAT)});
    auto commit = git::parse_commit_log_line(git_ops::trim(output));
    if (!commit) throw CommandFailure("Failed to parse commit info");
    return *commit;
}

git::Commit commit_with(const std::string& path, const std::string& message, bool amend) {
    require_repository(path);
    if (git_ops::trim(message).empty()) throw CommandFailure("Commit message cannot be empty");
    git::GitArgs args{"commit"};
    if (amend) args.push_back("--amend");
    args.push_back("-m");
    args.push_back(message);
    git_ops::run_ok(path, args);
    return read_head_commit(path);
}

}  // namespace

git::Commit create_commit(std::string path, std::string message) { return commit_with(path, message, false); }

git::Commit amend_commit(std::string path, std::string message) { return commit_with(path, message, true); }

std::string get_head_commit_message(std::string path) {
    require_repository(path);
    std::string output = git_ops::run_ok(path, {"log", "-1", "--format=%B"});
    return std::string(git_ops::trim_end(output));
}

}  // namespace quorvane::commands
