#pragma once
// Opening a file or folder with the program the user's desktop chooses for it.
#include <string>

#include "platform/detached_launch.hpp"

namespace quorvane::platform {

// Hands `path` to the desktop's default handler (xdg-open), without waiting.
LaunchOutcome open_with_default_handler(const std::string& path);

}  // namespace quorvane::platform
