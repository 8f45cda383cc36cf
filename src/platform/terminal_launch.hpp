#pragma once
// The terminals tried, in order, to open an interactive shell in a folder.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detached_launch.hpp"

namespace quorvane::platform {

struct TerminalStep {
    LaunchRequest launch;
    // The step is skipped when this file does not exist.
    std::optional<std::filesystem::path> only_if_exists;

    bool operator==(const TerminalStep&) const = default;
};

// This platform's chain for a terminal in `folder` (passed on as received).
std::vector<TerminalStep> terminal_chain(const std::string& folder);

namespace windows_rules {

inline constexpr std::array<const char*, 2> git_bash_paths{
    "C:\\Program Files\\Git\\git-bash.exe",
    "C:\\Program Files (x86)\\Git\\git-bash.exe",
};

// Git Bash (64-bit, then 32-bit folder), Windows Terminal, PowerShell through
// `cmd /c start`, and cmd itself.
std::vector<TerminalStep> terminal_chain(const std::string& folder);

}  // namespace windows_rules

namespace linux_rules {

// $TERMINAL (when set), x-terminal-emulator, gnome-terminal, konsole,
// xfce4-terminal, xterm; each started in `folder`, with the folder option of
// those terminals that have one.
std::vector<TerminalStep> terminal_chain(const std::string& folder, std::string_view terminal_variable);

}  // namespace linux_rules

}  // namespace quorvane::platform
