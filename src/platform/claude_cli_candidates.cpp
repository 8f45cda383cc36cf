/*
 * Builds ordered lists of guesses: where the Claude Code program may be, and which terminal can
 * open it for sign-in. The unqualified functions read the environment and pass the values to the
 * rules of the platform being built for. The rules take everything as arguments and touch neither
 * the environment nor the disk, so both sets compile and give the same results everywhere.
 */
#include "platform/claude_cli_candidates.hpp"

#include <cstdlib>

namespace quorvane::platform {
namespace {

// A variable set to nothing counts as absent. The rules rely on this: front() on an empty home
// would be undefined, and an empty prefix would give paths such as "\npm\claude.cmd".
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::vector<std::string> claude_cli_candidates() {
#ifdef _WIN32
    return windows_rules::claude_cli_candidates(variable("APPDATA"), variable("USERPROFILE"), variable("LOCALAPPDATA"));
#else
    return linux_rules::claude_cli_candidates(variable("HOME"));
#endif
}

std::vector<LaunchRequest> claude_sign_in_consoles() {
#ifdef _WIN32
    return windows_rules::claude_sign_in_consoles();
#else
    return linux_rules::claude_sign_in_consoles(variable("TERMINAL"));
#endif
}

namespace linux_rules {

std::vector<std::string> claude_cli_candidates(const std::optional<std::string>& home) {
    std::vector<std::string> candidates{"claude"};
    // A relative home is ignored, since its paths would depend on the current folder. "/home/u"
    // gives "/home/u/.npm-global/bin/claude" first.
    if (home && home->front() == '/') {
        for (const char* folder : {"/.npm-global/bin/claude", "/.local/bin/claude", "/.local/share/pnpm/claude",
                                   "/.claude/local/claude"})
            candidates.push_back(*home + folder);
    }
    return candidates;
}

std::vector<LaunchRequest> claude_sign_in_consoles(const std::optional<std::string>& terminal_variable) {
    std::vector<LaunchRequest> consoles;
    // The value is passed as one string and not split, so "xterm -fa Mono" would stand as a single
    // name.
    if (terminal_variable) consoles.push_back({*terminal_variable, {"-e", "claude"}, std::nullopt});
    consoles.push_back({"x-terminal-emulator", {"-e", "claude"}, std::nullopt});
    // The flag before the command differs by terminal: "--" here, "-x" for xfce4-terminal and "-e"
    // for the others.
    consoles.push_back({"gnome-terminal", {"--", "claude"}, std::nullopt});
    consoles.push_back({"konsole", {"-e", "claude"}, std::nullopt});
    consoles.push_back({"xfce4-terminal", {"-x", "claude"}, std::nullopt});
    consoles.push_back({"xterm", {"-e", "claude"}, std::nullopt});
    return consoles;
}

}  // namespace linux_rules

namespace windows_rules {

std::vector<std::string> claude_cli_candidates(const std::optional<std::string>& appdata,
                                               const std::optional<std::string>& userprofile,
                                               const std::optional<std::string>& localappdata) {
    std::vector<std::string> candidates{"claude.cmd", "claude"};
    if (appdata) candidates.push_back(*appdata + "\\npm\\claude.cmd");
    if (userprofile) candidates.push_back(*userprofile + "\\.npm-global\\claude.cmd");
    // On a usual setup this repeats the APPDATA entry; it helps when that variable is absent or
    // points elsewhere. Duplicates are not removed.
    if (userprofile) candidates.push_back(*userprofile + "\\AppData\\Roaming\\npm\\claude.cmd");
    if (localappdata) candidates.push_back(*localappdata + "\\pnpm\\claude.cmd");
    return candidates;
}

std::vector<LaunchRequest> claude_sign_in_consoles() {
    return {{"cmd", {"/c", "start", "cmd", "/k", "claude"}, std::nullopt}};
}

}  // namespace windows_rules

}  // namespace quorvane::platform
