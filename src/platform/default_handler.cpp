/*
 * Looks up xdg-open on PATH and starts it detached with the path.
 */
#include "platform/default_handler.hpp"

namespace quorvane::platform {

LaunchOutcome open_with_default_handler(const std::string& path) {
    return launch_detached(LaunchRequest{"xdg-open", {path}, std::nullopt});
}

}  // namespace quorvane::platform
