/*
 * Builds ordered lists of launch requests for opening a shell in a folder; nothing is started
 * here. The platform is chosen at compile time in the outer terminal_chain, yet both rule sets are
 * compiled everywhere. The environment is read only in that outer function, so each rule set's
 * result depends on its arguments and constants alone.
 */
#include "platform/terminal_launch.hpp"

#include <cstdlib>

namespace quorvane::platform {

std::vector<TerminalStep> terminal_chain(const std::string& folder) {
#ifdef _WIN32
    return windows_rules::terminal_chain(folder);
#else
    const char* terminal = std::getenv("TERMINAL");
    return linux_rules::terminal_chain(folder, terminal ? terminal : "");
#endif
}

namespace windows_rules {

std::vector<TerminalStep> terminal_chain(const std::string& folder) {
    std::vector<TerminalStep> chain;
    // These steps name full paths, so their existence can be checked; the later ones use bare
    // program names and carry no check.
    for (const char* git_bash : git_bash_paths)
        chain.push_back({LaunchRequest{git_bash, {"--cd=" + folder}, std::nullopt}, std::filesystem::path(git_bash)});
    chain.push_back({LaunchRequest{"wt", {"-d", folder}, std::nullopt}, std::nullopt});
    chain.push_back({LaunchRequest{"cmd",
                                   {"/c", "start", "powershell", "-NoExit", "-Command", "Set-Location '" + folder + "'"},
                                   std::nullopt},
                     std::nullopt});
    chain.push_back(
        {LaunchRequest{"cmd", {"/c", "start", "cmd", "/k", "cd /d \"" + folder + "\""}, std::nullopt}, std::nullopt});
    return chain;
}

}  // namespace windows_rules

namespace linux_rules {

std::vector<TerminalStep> terminal_chain(const std::string& folder, std::string_view terminal_variable) {
    std::vector<TerminalStep> chain;
    auto step = [&](std::string program, std::vector<std::string> args) {
        chain.push_back({LaunchRequest{std::move(program), std::move(args), std::filesystem::path(folder)}, std::nullopt});
    };
    // The whole value is taken as the program name, without splitting off arguments; an unset
    // variable arrives empty and adds no step.
    if (!terminal_variable.empty()) step(std::string(terminal_variable), {});
    step("x-terminal-emulator", {});
    step("gnome-terminal", {"--working-directory=" + folder});
    step("konsole", {"--workdir", folder});
    step("xfce4-terminal", {"--working-directory=" + folder});
    step("xterm", {});
    return chain;
}

}  // namespace linux_rules

}  // namespace quorvane::platform
