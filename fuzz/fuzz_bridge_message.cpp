// The page bridge's message decoding: any text must decode to a call, a failure
// for its call id, or nothing, without crashing or recursing on its depth. The
// arguments of a call then go through the plug-in commands' argument checks, as
// the named command and as each plug-in command, which must answer, not fail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/bridge_message.hpp"
#include "framework/plugin_arguments.hpp"

namespace {

constexpr const char* plugin_commands[] = {
    "plugin:app|version", "plugin:window|set_focus", "plugin:webview|create_webview_window", "plugin:shell|open",
    "plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message", "plugin:dialog|confirm",
    "plugin:updater|check", "plugin:updater|download", "plugin:updater|install", "plugin:process|exit",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = quorvane::framework::decode_bridge_message(text, "0123456789");
    if (decoded && decoded->call) {
        // What the dispatcher does with the arguments: copy and write them.
        auto copy = decoded->call->args;
        (void)copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const auto& args = decoded->call->args;
        (void)quorvane::framework::check_plugin_arguments(decoded->call->command, args);
        for (const char* command : plugin_commands) (void)quorvane::framework::check_plugin_arguments(command, args);
        (void)quorvane::framework::decode_window_request(args);
    }
    return 0;
}
