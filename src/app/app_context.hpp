#pragma once
#include <string_view>

#include "framework/app_config.hpp"

namespace quorvane::app {

// The program's fixed configuration: identity, the main window, the page policy,
// the window capability, the plug-in settings and the embedded page. Built once at start-up,
// with the avatar service address the settings held then: its origin is the one outside
// place the page's images may come from.
framework::AppConfig app_context(std::string_view avatar_service_address);

// The capability of the main window and the asset-diff windows, resolved into
// the table of allowed built-in and plug-in commands.
framework::AccessControl window_capability();

}  // namespace quorvane::app
