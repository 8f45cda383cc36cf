// Tags: list, create (lightweight or annotated), delete (locally and on
// origin), push.
#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/parsers.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

// The trimmed tag name, when it is one git accepts.
std::string validate_tag_name(const std::string& path, const std::string& raw) {
    std::string name(git_ops::trim(raw));
    if (name.empty()) throw CommandFailure("Tag name cannot be empty");
    auto invalid = [&] { return CommandFailure(fmt::format("Invalid tag name: '{}'", name)); };
    if (name.front() == '-') throw invalid();
    try {
        if (!git_ops::run(path, {"check-ref-format", "refs/tags/" + name}).ok()) throw invalid();
    } catch (const CommandFailure&) {
        throw invalid();
    }
    return name;
}

}  // namespace

std::vector<Tag> list_tags(std::string path) {
    require_repository(path);
    return git_ops::parse_tag_list(
        git_ops::run_ok(path, {"tag", "-l", "--sort=-version:refname", std::string(git_ops::tag_list_format)}));
}

void create_tag(std::string path, std::string tag_name, std::optional<std::string> commit_hash,
                std::optional<std::string> message) {
    require_repository(path);
    std::string name = validate_tag_name(path, tag_name);
    if (git::is_reserved_ref_name(name)) throw CommandFailure(fmt::format("Invalid tag name: '{}'", name));
    if (git::ref_exists(path, "refs/tags/" + name)) throw CommandFailure(fmt::format("Tag '{}' already exists", name));
    std::string target = commit_hash ? std::string(git_ops::trim(*commit_hash)) : "HEAD";
    require(git::validate_revision(target));
    if (message && !git_ops::trim(*message).empty())
        git_ops::run_ok(path, {"tag", "-a", name, target, "-m", *message});
    else
        git_ops::run_ok(path, {"tag", name, target});
}

void delete_tag(std::string path, std::string tag_name, bool delete_remote) {
    require_repository(path);
    std::string name = validate_tag_name(path, tag_name);
    git_ops::run_ok(path, {"tag", "-d", name});
    if (!delete_remote) return;
    git_ops::GitRun removed = git_ops::run(path, {"push", "origin", "--delete", "refs/tags/" + name});
    if (!removed.ok())
        throw CommandFailure(
            fmt::format("Local tag deleted, but removing it from the remote failed: {}", removed.message()));
}

void push_tag(std::string path, std::string tag_name, std::optional<std::string> remote) {
    require_repository(path);
    std::string name = validate_tag_name(path, tag_name);
    std::string target = remote.value_or("origin");
    require(git::validate_revision(target));
    git_ops::run_ok(path, {"push", target, "refs/tags/" + name});
}

}  // namespace quorvane::commands
