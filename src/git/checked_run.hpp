#pragma once
// What the concept files (stash, branch, merge, ...) build their functions from:
// a git run that throws GitError with the message the page shows, and the
// wrapper that turns such a body into a Result at the function's edge.
//
//   Result<std::vector<Tag>> list_tags(const std::string& repo) {
//       return checked([&] { return tag_table.parse(run_ok(repo, {"tag", "-l", ...})); });
//   }
#include <set>
#include <string>
#include <type_traits>

#include "git/core.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// How the last-resort message of a failure is worded: run_git's
// ("git <args> failed with exit code <n>") or run_git_alt's ("git <args> failed").
enum class Fallback { with_exit_code, plain };

// Runs git; a start failure throws GitError("Failed to execute git: <system text>").
GitChild run_checked(const std::string& repo, const GitArgs& args, const GitRunOptions& options = {});

// The failure of a finished child as run_git words it.
std::string failure_message(const GitChild& child, const GitArgs& args, Fallback fallback = Fallback::with_exit_code);

// Runs git and returns its standard output as text; a failure throws GitError with its message.
std::string run_ok(const std::string& repo, const GitArgs& args, const GitRunOptions& options = {},
                   Fallback fallback = Fallback::with_exit_code);

// run_ok for a command that lists paths NUL-separated (-z): the paths, each once.
std::set<std::string> run_ok_paths(const std::string& repo, const GitArgs& args, const GitRunOptions& options = {});

// Throws GitError with the message of a failed check.
inline void check(const Status& status) { status.value(); }

// The body's value, or its GitError's message as a failure.
template <class Body>
auto checked(Body&& body) -> Result<std::invoke_result_t<Body>> {
    using Value = std::invoke_result_t<Body>;
    try {
        if constexpr (std::is_void_v<Value>) {
            body();
            return {};
        } else {
            return body();
        }
    } catch (const GitError& error) {
        return fail(error.what());
    }
}

}  // namespace quorvane::git
