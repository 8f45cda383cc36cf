// Merge, rebase, cherry-pick and revert with conflict reporting; their abort
// and continue steps; reset and detached checkout.
#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/conflict.hpp"
#include "commands/git_ops/git_run.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

using Markers = std::span<const std::string_view>;

// Runs an operation that may stop on conflicts; replies git's output, untrimmed.
std::string run_operation(const std::string& path, const git::GitArgs& args,
                          Markers markers = git_ops::all_conflict_markers) {
    git_ops::GitRun result = git_ops::run(path, args);
    if (!result.ok())
        throw CommandFailure(git_ops::map_conflict_failure(result.message(), result.other_stream(), markers));
    return result.text();
}

// An abort step: failures unchanged, reply null.
void run_abort(const std::string& path, const git::GitArgs& args) {
    require_repository(path);
    git_ops::run_ok(path, args);
}

std::string pick_like(const std::string& path, git::GitArgs args, const std::string& commit_hash,
                      std::optional<std::uint32_t> mainline) {
    require_repository(path);
    require(git::validate_revision(commit_hash));
    if (mainline) {
        args.push_back("-m");
        args.push_back(std::to_string(*mainline));
    }
    args.push_back(commit_hash);
    return run_operation(path, args);
}

}  // namespace

std::string merge_branch(std::string path, std::string branch_name) {
    require_repository(path);
    require(git::validate_revision(branch_name));
    return run_operation(path, {"merge", branch_name}, git_ops::merge_conflict_markers);
}

void abort_merge(std::string path) { run_abort(path, {"merge", "--abort"}); }

std::string rebase_branch(std::string path, std::string onto_branch) {
    require_repository(path);
    require(git::validate_revision(onto_branch));
    return run_operation(path, {"rebase", onto_branch}, git_ops::rebase_conflict_markers);
}

void abort_rebase(std::string path) { run_abort(path, {"rebase", "--abort"}); }

std::string continue_rebase(std::string path) {
    require_repository(path);
    return run_operation(path, {"rebase", "--continue"});
}

std::string cherry_pick(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline) {
    return pick_like(path, {"cherry-pick"}, commit_hash, mainline);
}

void abort_cherry_pick(std::string path) { run_abort(path, {"cherry-pick", "--abort"}); }

std::string continue_cherry_pick(std::string path) {
    require_repository(path);
    return run_operation(path, {"cherry-pick", "--continue"});
}

std::string revert_commit(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline) {
    return pick_like(path, {"revert", "--no-edit"}, commit_hash, mainline);
}

void abort_revert(std::string path) { run_abort(path, {"revert", "--abort"}); }

void reset_to_commit(std::string path, std::string commit_hash, std::string mode) {
    require_repository(path);
    require(git::validate_revision(commit_hash));
    if (mode != "soft" && mode != "mixed" && mode != "hard")
        throw CommandFailure(fmt::format("Invalid reset mode: {}. Use soft, mixed, or hard.", mode));
    // "--" ends the revision: a commit named like a file is never read as a path.
    git_ops::run_ok(path, {"reset", "--" + mode, commit_hash, "--"});
}

void checkout_commit(std::string path, std::string commit_hash) {
    require_repository(path);
    require(git::validate_revision(commit_hash));
    git_ops::run_ok(path, {"checkout", commit_hash, "--"});
}

}  // namespace quorvane::commands
