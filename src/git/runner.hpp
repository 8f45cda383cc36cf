#pragma once
// The git runners. Every git child of the back-end goes through one of these
// (or through platform::run_process directly where a command says why).
//
// run_git(repo, args)          the general runner: `git -C repo <GIT_CONFIG_ARGS> args...`
//                              with LC_ALL=C, LANG=C, GIT_TERMINAL_PROMPT=0 and
//                              GIT_LITERAL_PATHSPECS=1 (paths after "--" are never globs
//                              or ":(magic)"); stdin is empty; no time limit.
//                              Success: the whole stdout, UTF-8 decoded (invalid bytes ->
//                              U+FFFD), not trimmed. Failure: trimmed stderr, else trimmed
//                              stdout, else "git <args> failed with exit code <n>";
//                              start failure: "Failed to execute git: <system text>".
// run_git_alt(repo, args)      the same for the Git LFS commands, except that pathspecs keep
//                              their glob meaning (LFS track patterns) and the last-resort
//                              message is "git <args> failed".
// run_git_capture(root, args)  `git -C root args...` with no -c options: raw exit code and
//                              bytes (GitOutput), for binary output and callers that sort
//                              failures themselves. Sets LC_ALL=C, LANG=C (so git's messages
//                              can be matched in English) and GIT_TERMINAL_PROMPT=0.
//                              Start failure: "Failed to run git: <system text>".
//
// All three block the calling thread; they share nothing and may run concurrently.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/result.hpp"
#include "platform/process.hpp"

namespace quorvane::git {

// The options placed before the caller's arguments by run_git and run_git_alt.
inline constexpr std::array<std::string_view, 6> GIT_CONFIG_ARGS = {
    "-c", "core.quotepath=false", "-c", "protocol.ext.allow=never", "-c", "protocol.fd.allow=never"};

// The raw result of run_git_capture.
struct GitOutput {
    std::int32_t exit_code = 0;
    std::string stdout_bytes;
    std::string stderr_bytes;
};

using GitArgs = std::vector<std::string>;

Result<std::string> run_git(const std::string& repo, const GitArgs& args);
Result<std::string> run_git_alt(const std::string& repo, const GitArgs& args);
Result<GitOutput> run_git_capture(const std::string& root, const GitArgs& args);

// run_git for output that is held whole: at most `limit` bytes of standard output
// are kept; an empty optional when git printed more (the rest is drained and dropped).
Result<std::optional<std::string>> run_git_up_to(const std::string& repo, const GitArgs& args, std::size_t limit);

// The environment overrides every git child gets: no prompt, untranslated messages.
std::vector<platform::EnvOverride> git_base_environment();

// The base environment plus, outside writing commands, what keeps the
// repository's own programs (fsmonitor, filters, hooks) from running
// (git/repository_programs.hpp).
std::vector<platform::EnvOverride> git_environment(const std::string& repo);

// Runs one git child. At most `max_git_children` of them run at once across the
// program; further calls wait for a free place (in order of arrival), so a burst
// of commands queues instead of starting hundreds of processes.
platform::ProcessResult run_git_process(const platform::ProcessOptions& options);
inline constexpr std::ptrdiff_t max_git_children = 16;

// `git -C repo <GIT_CONFIG_ARGS> args...` with the base environment, and
// GIT_LITERAL_PATHSPECS=1 when asked: the command line of run_git and run_git_alt.
platform::ProcessOptions configured_git(const std::string& repo, const GitArgs& args, bool literal_pathspecs);

// The arguments joined by single spaces, as the last-resort messages quote them.
std::string join_args(const GitArgs& args);

// The last-resort failure text: "git <args> failed with exit code <n>", or for
// run_git_alt "git <args> failed".
std::string git_fallback_message(const GitArgs& args, std::int32_t exit_code, bool alt);

// The message of a failed run as run_git forms it (trimmed stderr, else trimmed
// stdout, else `fallback`).
std::string git_failure_message(const platform::ProcessResult& result, const std::string& fallback);

}  // namespace quorvane::git
