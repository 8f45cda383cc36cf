/*
 * Walks the platform's list of terminals in order and stops at the first that starts.
 */
#include "commands/shell/terminal.hpp"

#include <filesystem>

#include "commands/command_failure.hpp"
#include "commands/shell/launch_path.hpp"
#include "platform/terminal_launch.hpp"

namespace quorvane::commands {

void open_terminal(std::string path) {
    require_launch_path(path);
    // Stands when the list is empty or every step is skipped.
    std::string last_error = "no terminal program is known";
    for (const auto& step : platform::terminal_chain(path)) {
        std::error_code ignored;
        if (step.only_if_exists && !std::filesystem::exists(*step.only_if_exists, ignored)) continue;
        auto outcome = platform::launch_detached(step.launch);
        if (outcome.started()) return;
        // Only the latest failure is reported, replacing earlier ones.
        last_error = *outcome.error;
    }
    throw CommandFailure("Failed to open terminal: " + last_error);
}

}  // namespace quorvane::commands
