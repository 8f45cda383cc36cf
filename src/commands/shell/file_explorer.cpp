/*
 * Checks the path as every launch is checked, then has the platform's file manager show it,
 * turning a failed start into a CommandFailure.
 */
#include "commands/shell/file_explorer.hpp"

#include "commands/command_failure.hpp"
#include "commands/shell/launch_path.hpp"
#include "platform/file_manager.hpp"

namespace quorvane::commands {

void show_in_file_explorer(std::string path) {
    require_launch_path(path);
    auto outcome = platform::show_item_in_file_manager(path);
    if (!outcome.started()) throw CommandFailure("Failed to open Explorer: " + *outcome.error);
}

}  // namespace quorvane::commands
