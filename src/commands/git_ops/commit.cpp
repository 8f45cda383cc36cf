// Commit, amend and the last commit's message.
#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/text.hpp"

namespace quorvane::commands {
namespace {

git::Commit read_head_commit(const std::string& path) {
    std::string output = git_ops::run_ok(path, {"log", "-1", "--format=%H|%h|%an|%ae|%aI|%P|%s"});
    std::string_view text = git_ops::trim(output);
    // Seven fields; the subject, last, keeps any "|" of its own.
    auto pieces = git_ops::split_at_most(text, '|', 7);
    if (pieces.size() < 7) throw CommandFailure("Failed to parse commit info");
    git::Commit commit;
    commit.hash = std::string(pieces[0]);
    commit.short_hash = std::string(pieces[1]);
    commit.author = std::string(pieces[2]);
    commit.author_email = std::string(pieces[3]);
    commit.date = std::string(pieces[4]);
    for (auto parent : git::split_words(pieces[5])) commit.parents.emplace_back(parent);
    commit.message = std::string(pieces[6]);
    return commit;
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
