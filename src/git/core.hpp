#pragma once
// The one place a git child is started. Every runner of the back-end (run_git,
// run_git_alt, run_git_capture, the history page, the streamed reads) is a thin
// entry point over run_git_child with its own options.
//
//   git::GitRunOptions options;
//   options.stdin_data = patch;                       // a patch for git apply
//   options.no_editor = true;                         // merge, revert, pull, continue
//   auto child = git::run_git_child(repo, {"apply", "--cached", "-"}, options);
//   if (!child) ...                                   // git did not start: child.error() is the system's text
//   if (!child->accepted) ... child->message()        // git refused: its own text
//
// The command line is `git -C repo -c submodule.recurse=false [GIT_CONFIG_ARGS] args...`
// (a submodule is entered only when asked for), or for Git LFS's commands
// ({"lfs", ...}) git-lfs itself, found on PATH, in the folder; standard input is
// empty unless given; the environment is the inherited one without what a git
// child must not inherit (git/inherited_environment.hpp), plus, in order:
// GIT_DIR and GIT_WORK_TREE pinned to the opened folder's repository, which
// must not lead elsewhere (git/repository_pin.hpp; else git is not started and
// the child fails with the reason), LC_ALL=C and LANG=C (untranslated messages, unless asked otherwise),
// GIT_TERMINAL_PROMPT=0 (never a prompt), what keeps the repository's own programs
// from running (git/repository_programs.hpp), GIT_LITERAL_PATHSPECS=1 for literal
// pathspecs, and for commands that may open an editor GIT_EDITOR=true,
// GIT_SEQUENCE_EDITOR=true and GIT_MERGE_AUTOEDIT=no (git takes the prepared message).
// A reading command's git is ended after the read time limit (git/read_time_limit.hpp);
// a writing command's git writes its output into files, never into a pipe whose
// reader may die, so it finishes whether or not the program lives on.
// At most max_git_children run at once across the program (run_git_process).
#include <array>
#include <chrono>
#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "git/result.hpp"
#include "platform/process.hpp"

namespace quorvane::git {

using GitArgs = std::vector<std::string>;

// The options placed before the caller's arguments unless a caller asks otherwise.
inline constexpr std::array<std::string_view, 6> GIT_CONFIG_ARGS = {
    "-c", "core.quotepath=false", "-c", "protocol.ext.allow=never", "-c", "protocol.fd.allow=never"};

// How git reads the paths after "--": as exactly those paths, or with git's own
// meaning of patterns and ":(magic)" (Git LFS track patterns, whole-tree stashes).
enum class Pathspecs { literal, glob };

struct GitRunOptions {
    // nullopt: standard input is empty. Otherwise these bytes are piped to git.
    std::optional<std::string> stdin_data;
    Pathspecs pathspecs = Pathspecs::literal;
    // The editor-less environment, for commands that may open an editor.
    bool no_editor = false;
    // GIT_CONFIG_ARGS before the caller's arguments.
    bool config_args = true;
    // LC_ALL=C and LANG=C: git's messages in English, whatever the user's locale.
    bool untranslated = true;
    // The environment that keeps the repository's own programs from running; off
    // only for the configuration read that decides that environment.
    bool guard_repository_programs = true;
    // The exit codes that count as success (GitChild::accepted).
    std::vector<std::int32_t> accepted_exit_codes = {0};
    // When set, standard output (or error) is handed over chunk by chunk as it
    // arrives instead of being kept in GitChild::out (err): for large reads.
    std::function<void(std::string_view)> on_stdout;
    std::function<void(std::string_view)> on_stderr;
    // When raised, git and everything it started (ssh, remote helpers) are ended.
    std::shared_ptr<platform::CancelSignal> cancel;
    // git and its children are ended once git has printed nothing for this long.
    std::optional<std::chrono::milliseconds> silence_limit;
    // A reading command's git is ended after the read time limit
    // (git/read_time_limit.hpp); off for a walk that is read at the page's pace.
    bool read_time_limit = true;
    // Set for this run only, after everything else (GIT_INDEX_FILE for a second index).
    std::vector<std::pair<std::string, std::string>> env;
};

// A finished git child.
struct GitChild {
    std::int32_t exit_code = 0;
    bool accepted = false;  // the exit code is one the caller accepts
    std::string out;        // raw standard output (empty when streamed)
    std::string err;        // raw standard error (empty when streamed)
    bool cancelled = false; // ended by GitRunOptions::cancel
    bool silenced = false;  // ended by GitRunOptions::silence_limit
    bool timed_out = false; // ended by the read time limit
    // Why git was not run or was stopped (the repository leads elsewhere, a file
    // would block it, the time limit): then also in `err`, and message() gives it.
    std::string stopped = {};

    // Standard output decoded as UTF-8 (invalid bytes -> U+FFFD), not trimmed.
    std::string text() const;
    // The failure as git words it: trimmed standard error, else trimmed standard
    // output, else `fallback`.
    std::string message(const std::string& fallback) const;
    // The trimmed stream that message() was not taken from (empty when it took neither).
    std::string other_stream() const;
};

// Starts git and waits for it. A failure is only a start failure (git missing,
// an argument holding NUL): its text is the system's description of the cause.
Result<GitChild> run_git_child(const std::string& repo, const GitArgs& args, const GitRunOptions& options = {});

// The environment overrides every git child gets: no prompt, untranslated messages.
std::vector<platform::EnvOverride> git_base_environment();

// Runs one child process that is git. At most `max_git_children` of them run at
// once across the program; further calls wait for a free place (in order of
// arrival), so a burst of commands queues instead of starting hundreds of processes.
platform::ProcessResult run_git_process(const platform::ProcessOptions& options);
inline constexpr std::ptrdiff_t max_git_children = 16;

// The arguments joined by single spaces, as the last-resort messages quote them.
std::string join_args(const GitArgs& args);

}  // namespace quorvane::git
