#pragma once
// The arguments of the plug-in commands ("plugin:<group>|<command>"), checked
// against the type each one is read as before any plug-in touches them, so a
// page that sends a number for a label or a list for the options gets a clear
// refusal, as a command does, and never a failure deep inside the plug-in.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/app_config.hpp"

namespace quorvane::framework {

// Nothing when `args` suits the plug-in command `command` (the full
// "plugin:<group>|<command>" name): an object (or null) whose known keys hold
// values of their types, null standing for an absent value; else the message.
// Keys a command does not read are let through; unknown commands are left to
// the plug-in to refuse.
std::optional<std::string> check_plugin_arguments(std::string_view command, const nlohmann::ordered_json& args);

// The window a create_webview_window call asks for, over the defaults, or the
// message refusing its options (their own object "options", else the arguments).
std::variant<WindowConfig, std::string> decode_window_request(const nlohmann::ordered_json& args);

}  // namespace quorvane::framework
