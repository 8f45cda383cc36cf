#pragma once
// The git runners: thin entry points over the one git core (git/core.hpp), each
// with its own options and its own wording of failures.
//
// run_git(repo, args)          `git -C repo <GIT_CONFIG_ARGS> args...` with LC_ALL=C,
//                              LANG=C, GIT_TERMINAL_PROMPT=0 and GIT_LITERAL_PATHSPECS=1
//                              (paths after "--" are never globs or ":(magic)"); stdin is
//                              empty; no time limit.
//                              Success: the whole stdout, UTF-8 decoded (invalid bytes ->
//                              U+FFFD), not trimmed. Failure: trimmed stderr, else trimmed
//                              stdout, else "git <args> failed with exit code <n>";
//                              start failure: "Failed to execute git: <system text>".
// run_git_bytes(repo, args)    run_git with its standard output as git wrote it: for the
//                              -z listings whose paths must keep their exact bytes.
// run_git_alt(repo, args)      the same for the Git LFS commands, except that pathspecs keep
//                              their glob meaning (LFS track patterns) and the last-resort
//                              message is "git <args> failed".
// run_git_capture(root, args)  `git -C root args...` with no -c options: raw exit code and
//                              bytes (GitChild), for binary output and callers that sort
//                              failures themselves. Sets LC_ALL=C, LANG=C and
//                              GIT_TERMINAL_PROMPT=0. Start failure: "Failed to run git: <system text>".
//
// All of them block the calling thread; they share nothing and may run concurrently.
#include <cstdint>
#include <optional>
#include <string>

#include "git/core.hpp"
#include "git/result.hpp"

namespace quorvane::git {

Result<std::string> run_git(const std::string& repo, const GitArgs& args);
Result<std::string> run_git_bytes(const std::string& repo, const GitArgs& args);
Result<std::string> run_git_alt(const std::string& repo, const GitArgs& args);
Result<GitChild> run_git_capture(const std::string& root, const GitArgs& args);

// run_git for output that is held whole: at most `limit` bytes of standard output
// are kept; an empty optional when git printed more (the rest is drained and dropped).
Result<std::optional<std::string>> run_git_up_to(const std::string& repo, const GitArgs& args, std::size_t limit);

}  // namespace quorvane::git
