#pragma once
// Showing a file or folder selected in the user's file manager.
#include <string>

#include "platform/detached_launch.hpp"

namespace quorvane::platform {

// Asks the file manager to show `path` selected, without waiting for it.
// Here: org.freedesktop.FileManager1.ShowItems on the session bus, and when no
// file manager answers there, the default handler on the item's folder (only
// when that is an existing folder; else the outcome says it is not one).
LaunchOutcome show_item_in_file_manager(const std::string& path);

namespace windows_rules {

// Explorer with "/select," and the path written with backslashes only.
LaunchRequest explorer_select(const std::string& path);

}  // namespace windows_rules

namespace linux_rules {

// The folder the default handler opens when `path` cannot be shown selected:
// the folder that holds it (trailing slashes ignored), or the path itself
// when it names no parent.
std::string containing_folder(const std::string& path);

}  // namespace linux_rules

}  // namespace quorvane::platform
