/*
 * Turns one git run into its output or a thrown GitError, in layers. run_checked throws when the
 * child could not be started, run_ok builds on it and also throws when the child was not accepted,
 * and run_ok_paths splits run_ok's text into a set. None of them catches, so the throw unwinds to
 * the checked() wrapper around the caller's body.
 */
#include "git/checked_run.hpp"

#include "git/repository_refusal.hpp"
#include "git/text.hpp"

#include <fmt/format.h>

namespace quorvane::git {

GitChild run_checked(const std::string& repo, const GitArgs& args, const GitRunOptions& options) {
    auto child = run_git_child(repo, args, options);
    if (!child) throw GitError(repository_refusal(RepositoryRefusal::git_not_started, child.error()));
    return std::move(child).value();
}

std::string failure_message(const GitChild& child, const GitArgs& args, Fallback fallback) {
    return child.message(fallback == Fallback::plain
                             ? fmt::format("git {} failed", join_args(args))
                             : fmt::format("git {} failed with exit code {}", join_args(args), child.exit_code));
}

std::string run_ok(const std::string& repo, const GitArgs& args, const GitRunOptions& options, Fallback fallback) {
    GitChild child = run_checked(repo, args, options);
    if (!child.accepted) throw GitError(failure_message(child, args, fallback));
    return child.text();
}

std::set<std::string> run_ok_paths(const std::string& repo, const GitArgs& args, const GitRunOptions& options) {
    std::set<std::string> paths;
    const std::string listed = run_ok(repo, args, options);
    // Empty fields are dropped, so an empty listing gives an empty set, not a set holding "".
    for (auto field : split_nul_fields(listed))
        if (!field.empty()) paths.emplace(field);
    return paths;
}

}  // namespace quorvane::git
