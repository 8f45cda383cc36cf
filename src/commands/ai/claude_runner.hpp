#pragma once
// What every Claude Code command shares: finding the program, its argument
// rules, running it (prompt on standard input, written while the output is
// drained, the whole process group ended at the deadline) and turning its
// error texts into messages a user can act on.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cancel_signal.hpp"
#include "platform/process.hpp"

namespace quorvane::commands {

struct CliLocation {
    std::string path;
    std::string version;
};

// The first candidate answering "--version" with exit code 0 within a few seconds.
std::optional<CliLocation> find_claude_cli();

// The rules the program is started with: no MCP tool, nothing under `.git`,
// none of the `ignored` paths (as `git ls-files --others --ignored
// --directory` lists them), the same refusals as the review's own tools, and
// none of the `flagged` files (those holding a credential the scan found).
std::vector<std::string> claude_deny_rules(const std::vector<std::string>& ignored,
                                           const std::vector<std::string>& flagged = {});

// The read-only exploration arguments appended: the three reading tools, the
// deny rules of the repository at `repo_root`, no prompt, no saved session and
// only the user's own settings (the reviewed repository's settings could widen
// what the program may do), no MCP server from any configuration. Throws
// CommandFailure when the ignored files cannot be listed.
std::vector<std::string> claude_tool_args(std::vector<std::string> args, const std::string& repo_root,
                                          const std::vector<std::string>& flagged = {});

// The same restrictions for a run that may use no tool at all.
std::vector<std::string> claude_no_tool_args(std::vector<std::string> args);

// Throws CommandFailure("Invalid model") for an empty name, a leading "-", LF, CR or NUL.
void validate_model_arg(const std::string& model);

std::string classify_cli_error(std::string_view text);

struct ClaudeRun {
    const CliLocation* cli = nullptr;
    std::vector<std::string> args;
    std::string input;
    // Empty: a new empty folder, removed after the run (a run that needs no repository).
    std::string working_dir;
    std::chrono::milliseconds timeout{0};
    // When set, each line of standard output (line feed and a CR before it
    // removed, invalid UTF-8 replaced) in order; standard output is then not kept.
    std::function<void(const std::string&)> on_line;
    std::shared_ptr<platform::CancelSignal> cancel;
};

// Started with only the environment the program needs (PATH, HOME, the locale,
// its own variables and proxy settings).
// Throws CommandFailure("Failed to start Claude CLI: ...") when it cannot start.
platform::ProcessResult run_claude(const ClaudeRun& run);

// The text to classify for a failed run: standard error when it says anything,
// else `fallback` (what the program printed instead).
std::string failure_text(const platform::ProcessResult& result, std::string_view fallback);

}  // namespace quorvane::commands
