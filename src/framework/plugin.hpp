#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quorvane::framework {

class Application;

// A call to a plug-in command ("plugin:<name>|<command>"), already allowed by the ACL.
// Runs on the main thread; reply() may be called later, exactly once.
struct PluginCall {
    std::string command;  // the part after "|"
    nlohmann::ordered_json args;
    std::string window_label;
    Application* app = nullptr;
    std::function<void(bool ok, nlohmann::ordered_json value)> reply;
    // Sends message `index` of channel `channel`; a null message is the end marker. Any thread.
    std::function<void(std::uint64_t channel, std::uint64_t index, const nlohmann::ordered_json* message)> send_channel;
};

// The string argument `key` of a call, or `fallback` when it is absent or not a string.
inline std::string text_arg(const nlohmann::ordered_json& args, const char* key, std::string fallback = {}) {
    if (args.contains(key) && args[key].is_string()) return args[key].get<std::string>();
    return fallback;
}

class Plugin {
public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    // Page script the plug-in adds to every page of the program (may be empty).
    virtual std::string page_script() const { return {}; }
    virtual void handle(PluginCall call) = 0;
};

std::unique_ptr<Plugin> make_shell_plugin();
std::unique_ptr<Plugin> make_dialog_plugin();
std::unique_ptr<Plugin> make_updater_plugin();
std::unique_ptr<Plugin> make_process_plugin();
// The command line the process plug-in restarts the program with.
void remember_launch_arguments(int argc, char** argv);

// The built-in groups of the framework itself: app, window, webview.
std::unique_ptr<Plugin> make_app_group();
std::unique_ptr<Plugin> make_window_group();
std::unique_ptr<Plugin> make_webview_group();

}  // namespace quorvane::framework
