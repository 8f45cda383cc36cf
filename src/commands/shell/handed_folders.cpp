/*
 * Passes the platform layer's waiting folders on to the command layer unchanged.
 */
#include "commands/shell/handed_folders.hpp"

#include "platform/handed_folders.hpp"

namespace quorvane::commands {

std::vector<std::string> take_handed_folders() { return platform::take_handed_folders(); }

}  // namespace quorvane::commands
