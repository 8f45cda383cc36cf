// Branches: list, checkout, create, rename, delete (local and on a remote).
#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/conflict.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/parsers.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

std::string current_branch(const std::string& path) {
    return std::string(git_ops::trim(git_ops::run_ok(path, {"branch", "--show-current"})));
}

// A new branch name, trimmed and checked; refused when a branch of that name exists.
std::string new_branch_name(const std::string& path, const std::string& raw) {
    std::string name(git_ops::trim(raw));
    if (git::is_reserved_ref_name(name)) throw CommandFailure(fmt::format("Invalid branch name: '{}'", name));
    require(git::validate_branch_name(path, name));
    return name;
}

void refuse_existing(const std::string& path, const std::string& name) {
    if (git::ref_exists(path, "refs/heads/" + name)) throw CommandFailure(fmt::format("Branch '{}' already exists", name));
}

}  // namespace

std::vector<Branch> get_branches(std::string path) {
    require_repository(path);
    std::string current = current_branch(path);
    return git_ops::parse_branch_refs(
        git_ops::run_ok(path, {"for-each-ref", "--format=%(refname)", "refs/heads", "refs/remotes"}), current);
}

void checkout_branch(std::string path, std::string branch_name) {
    require_repository(path);
    require(git::validate_revision(branch_name));
    // Every checkout ends with "--": a name that is no ref must never fall back
    // to restoring a file of that name (which would discard its changes).
    git::GitArgs args{"checkout", branch_name, "--"};
    if (!git::ref_exists(path, "refs/heads/" + branch_name)) {
        auto slash = branch_name.find('/');
        if (slash != std::string::npos && git::ref_exists(path, "refs/remotes/" + branch_name)) {
            std::string local = branch_name.substr(slash + 1);
            if (git::ref_exists(path, "refs/heads/" + local))
                args = {"checkout", local, "--"};
            else
                args = {"checkout", "--track", branch_name, "--"};
        }
    }
    git_ops::GitRun result = git_ops::run(path, args);
    if (!result.ok()) throw CommandFailure(git_ops::map_conflict_failure(result.message(), result.other_stream()));
}

Branch create_branch(std::string path, std::string branch_name, std::optional<std::string> from_branch,
                     bool checkout) {
    require_repository(path);
    std::string name = new_branch_name(path, branch_name);
    if (from_branch) require(git::validate_revision(*from_branch));
    refuse_existing(path, name);
    git::GitArgs args = checkout ? git::GitArgs{"checkout", "-b", name} : git::GitArgs{"branch", name};
    if (from_branch) args.push_back(*from_branch);
    if (checkout) args.push_back("--");
    git_ops::run_ok(path, args);
    return Branch{name, false, checkout};
}

void rename_branch(std::string path, std::string old_name, std::string new_name) {
    require_repository(path);
    require(git::validate_revision(old_name));
    std::string name = new_branch_name(path, new_name);
    refuse_existing(path, name);
    git_ops::run_ok(path, {"branch", "-m", old_name, name});
}

void delete_branch(std::string path, std::string branch_name, bool force) {
    require_repository(path);
    require(git::validate_revision(branch_name));
    if (branch_name == current_branch(path)) throw CommandFailure("Cannot delete the currently checked out branch");
    git_ops::run_ok(path, {"branch", force ? "-D" : "-d", branch_name});
}

void delete_remote_branch(std::string path, std::string remote, std::string branch) {
    require_repository(path);
    require(git::validate_revision(remote));
    git_ops::require_plain_ref(branch);
    // The full ref name deletes that branch and nothing else (never a remote tag of the same name).
    git_ops::run_ok(path, {"push", remote, "--delete", "refs/heads/" + branch});
}

}  // namespace quorvane::commands
