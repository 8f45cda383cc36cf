#pragma once
// Where the Claude Code program may be installed, in the order to try, and the
// console that runs it for the user's sign-in.
#include <optional>
#include <string>
#include <vector>

#include "platform/detached_launch.hpp"

namespace quorvane::platform {

// This platform's candidates (each handed to the process launcher as it stands).
std::vector<std::string> claude_cli_candidates();

// This platform's ways to open a console running `claude`, in order.
std::vector<LaunchRequest> claude_sign_in_consoles();

namespace linux_rules {

// "claude" on PATH, then the usual npm global folders under the home folder.
std::vector<std::string> claude_cli_candidates(const std::optional<std::string>& home);

// $TERMINAL (when set) and the usual terminals, each told to run `claude`.
std::vector<LaunchRequest> claude_sign_in_consoles(const std::optional<std::string>& terminal_variable);

}  // namespace linux_rules

namespace windows_rules {

// "claude.cmd", "claude", then %APPDATA%\npm, %USERPROFILE%\.npm-global,
// %USERPROFILE%\AppData\Roaming\npm and %LOCALAPPDATA%\pnpm, each + "\claude.cmd";
// the suffixes are appended as they stand, an absent variable adds nothing.
std::vector<std::string> claude_cli_candidates(const std::optional<std::string>& appdata,
                                               const std::optional<std::string>& userprofile,
                                               const std::optional<std::string>& localappdata);

// `cmd /c start cmd /k claude`: a new console that stays open after the program ends.
std::vector<LaunchRequest> claude_sign_in_consoles();

}  // namespace windows_rules

}  // namespace quorvane::platform
