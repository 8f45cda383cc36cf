#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/event_channel.hpp"
#include "framework/reply.hpp"

namespace quorvane::lib {

using Json = nlohmann::ordered_json;

// What a running command may ask of the call that started it.
struct CallContext {
    std::string_view command;
    std::string window_label;
    // Opens the page's channel with the given id; absent outside a page.
    std::function<commands::EventChannel(std::uint64_t id)> open_channel;
    std::vector<commands::EventChannel> opened_channels;
};

// One line of the command table: the name and the task body that decodes the
// arguments and runs the command. Failures are thrown (see command_binding.hpp).
struct CommandEntry {
    std::string_view name;
    framework::Reply (*run)(const Json& args, CallContext& context);
};

using CommandTable = std::span<const CommandEntry>;

}  // namespace quorvane::lib
