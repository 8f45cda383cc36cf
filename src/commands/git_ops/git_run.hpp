#pragma once
// The one runner of the working-tree, branch and remote commands.
//
// The command line and the failure messages are run_git's (git -C repo, the
// fixed -c options, LC_ALL=C, no prompt, literal pathspecs). On top of that:
// - git never waits for an editor: GIT_EDITOR, GIT_SEQUENCE_EDITOR and
//   GIT_MERGE_AUTOEDIT tell it to take the prepared message (a merge, a
//   revert, a continued rebase or cherry-pick, a pull);
// - both streams come back as raw bytes, so that a conflict printed on
//   standard output is seen even when standard error holds other text, and so
//   that diffs keep their bytes;
// - standard input may carry data (a patch for git apply).
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_checks.hpp"
#include "git/runner.hpp"

namespace quorvane::commands::git_ops {

struct GitRun {
    std::int32_t exit_code = 0;
    std::string out;  // raw standard output
    std::string err;  // raw standard error
    std::string fallback;  // run_git's last-resort message for this command line

    bool ok() const { return exit_code == 0; }
    // The failure as run_git words it: trimmed stderr, else trimmed stdout, else the fallback.
    std::string message() const;
    // The trimmed stream that message() was not taken from (empty when it is the fallback).
    std::string other_stream() const;
    // Standard output as UTF-8 text (invalid bytes replaced).
    std::string text() const;
};

struct RunOptions {
    std::optional<std::string> stdin_data;
    // Pathspecs are literal unless a command passes glob patterns on purpose.
    bool literal_pathspecs = true;
    // run_git_alt's last-resort text ("git {} failed", without the exit code).
    bool alt_fallback = false;
};

// Runs git; throws CommandFailure("Failed to execute git: ...") when git cannot start.
GitRun run(const std::string& repo, const git::GitArgs& args, const RunOptions& options = {});

// Runs git and returns its standard output as text; a failure throws
// CommandFailure with the message.
std::string run_ok(const std::string& repo, const git::GitArgs& args, const RunOptions& options = {});

// A branch given to push, pull or a remote delete must name one ref: a leading
// "+" would force the update and a ":" would name another destination, so both
// are refused with the revision check's message (after the revision check itself).
void require_plain_ref(const std::string& value);

}  // namespace quorvane::commands::git_ops
