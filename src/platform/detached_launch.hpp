#pragma once
// Starts a program for the user (a terminal, an editor, a file manager) and
// lets it go: the program runs in a session of its own, is never waited for and
// outlives the call. Only a failure to start it is reported: a program that
// could not be found or executed is a failure, never a silent success, and so
// is one that ends with an error within a moment of its start (an interpreter
// that cannot run the script): what it wrote to its error output is told.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/opened_program.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::platform {

// How long an early end with an error still counts as a start that did not happen.
inline constexpr WaitLimit early_end_limit{std::chrono::milliseconds(750)};

struct LaunchRequest {
    // A bare name is looked up on PATH; a name holding a slash is used as it is.
    std::string program;
    std::vector<std::string> args;
    // The started program's working folder; unset keeps the caller's.
    std::optional<std::filesystem::path> working_directory;
    // How long an early end with an error still counts as a start that did not
    // happen. A program that ends well in that time (an editor that hands the
    // file to its running window) or still runs after it has started.
    std::chrono::milliseconds early_end_window = early_end_limit.stretched();

    bool operator==(const LaunchRequest&) const = default;
};

// Empty when the program was started, else the system's error text
// (e.g. "No such file or directory").
struct LaunchOutcome {
    std::optional<std::string> error;
    bool started() const { return !error; }
};

// With `exact`, that open file is started (`program` only names it to the
// program itself), so a path changed since the file was checked starts nothing
// else. A script keeps the descriptor open, since its interpreter reads it.
LaunchOutcome launch_detached(const LaunchRequest& request, const OpenedProgram* exact = nullptr);

namespace windows_rules {

// The Windows command line of a program and its arguments: the program in
// double quotes, then each argument after a space; an argument that is empty or
// holds a space or a tab is quoted, a double quote inside is written \" and the
// backslashes just before such a quote or before the closing quote are doubled.
std::string command_line(const std::string& program, const std::vector<std::string>& args);

}  // namespace windows_rules

}  // namespace quorvane::platform
