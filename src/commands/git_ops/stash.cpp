// Stashes: push, list, pop, apply, drop and an entry's diff.
#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/conflict.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/parsers.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/diff_parser.hpp"

namespace quorvane::commands {
namespace {

constexpr std::string_view nothing_to_stash = "No local changes to save";

// git stash push exits 0 when there was nothing to stash; that is a failure for the user.
void stash_push(const std::string& path, const git::GitArgs& args, const git_ops::RunOptions& options) {
    git_ops::GitRun pushed = git_ops::run(path, args, options);
    if (!pushed.ok()) throw CommandFailure(pushed.message());
    if (git_ops::contains(pushed.out, nothing_to_stash) || git_ops::contains(pushed.err, nothing_to_stash))
        throw CommandFailure(std::string(nothing_to_stash));
}

// The selector of the entry at `index`, after checking that it is still the
// entry the caller listed when `expected_hash` is given.
std::string checked_selector(const std::string& path, std::uint32_t index,
                             const std::optional<std::string>& expected_hash) {
    std::string selector = git_ops::stash_selector(index);
    if (expected_hash) {
        git_ops::GitRun found = git_ops::run(path, {"rev-parse", "--verify", "--quiet", selector});
        if (!found.ok() || git_ops::trim(found.text()) != git_ops::trim(*expected_hash))
            throw CommandFailure("This stash entry changed since the list was loaded. Refresh and try again.");
    }
    return selector;
}

void restore_stash(const std::string& path, const char* verb, std::optional<std::uint32_t> index,
                   const std::optional<std::string>& expected_hash) {
    require_repository(path);
    std::string selector = checked_selector(path, index.value_or(0), expected_hash);
    git_ops::GitRun restored = git_ops::run(path, {"stash", verb, selector});
    if (!restored.ok())
        throw CommandFailure(git_ops::map_conflict_failure(restored.message(), restored.other_stream()));
}

}  // namespace

void stash_changes(std::string path, std::optional<std::string> message, bool include_untracked) {
    require_repository(path);
    git::GitArgs args{"stash", "push"};
    if (include_untracked) args.push_back("--include-untracked");
    if (message) {
        args.push_back("-m");
        args.push_back(*message);
    }
    // No paths here; and with literal pathspecs git would leave untracked files out.
    git_ops::RunOptions options;
    options.literal_pathspecs = false;
    stash_push(path, args, options);
}

void stash_file(std::string path, std::string file_path) {
    require_repository(path);
    require(git::guard_repo_relative_path(file_path));
    stash_push(path, {"stash", "push", "-m", "Stash: " + file_path, "--", file_path}, {});
}

std::vector<StashEntry> list_stashes(std::string path) {
    require_repository(path);
    return git_ops::parse_stash_list(
        git_ops::run_ok(path, {"stash", "list", std::string(git_ops::stash_list_format)}));
}

void pop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    restore_stash(path, "pop", index, expected_hash);
}

void apply_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    restore_stash(path, "apply", index, expected_hash);
}

void drop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    require_repository(path);
    std::string selector = checked_selector(path, index.value_or(0), expected_hash);
    git_ops::run_ok(path, {"stash", "drop", selector});
}

git::Json get_stash_diff(std::string path, std::uint32_t index) {
    require_repository(path);
    std::string selector = git_ops::stash_selector(index);
    auto show = [&](git::GitArgs args) {
        git::add_display_diff_options(args);
        args.push_back(selector);
        return args;
    };
    git_ops::GitRun shown = git_ops::run(path, show({"stash", "show", "-p", "-u"}));
    if (!shown.ok()) {
        shown = git_ops::run(path, show({"stash", "show", "-p"}));
        if (!shown.ok()) throw CommandFailure(shown.message());
    }
    return git::serialize_diff_result(git::make_diff_result(git::parse_unified_diff(shown.text())));
}

}  // namespace quorvane::commands
