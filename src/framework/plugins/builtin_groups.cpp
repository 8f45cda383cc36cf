// The framework's own command groups that the program's pages use: application
// information, windows and web views.
#include <gtk/gtk.h>

#include "framework/app_address.hpp"
#include "framework/application.hpp"
#include "framework/close_warning.hpp"
#include "framework/plugin.hpp"
#include "framework/plugin_arguments.hpp"

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

inline constexpr const char* framework_version = "1.0.0";

// Answers from the program's configuration and constants, before handle() returns. Each matching
// branch returns together with its reply, so a call is settled exactly once; a new branch must do
// the same, or it would run on into the refusal at the end.
class AppGroup : public Plugin {
public:
    std::string_view name() const override { return "app"; }
    void handle(PluginCall call) override {
        const auto& package = call.app->config().package;
        if (call.command == "version") return call.reply(true, package.version);
        if (call.command == "name") return call.reply(true, package.product_name);
        if (call.command == "identifier") return call.reply(true, package.identifier);
        if (call.command == "tauri_version" || call.command == "framework_version")
            return call.reply(true, framework_version);
        // Null is a successful answer here, not a failure.
        if (call.command == "bundle_type") return call.reply(true, nullptr);
        call.reply(false, "Command plugin:app|" + call.command + " not found");
    }
};

// Only set_focus can name another window, through its label; title, inner_size and
// set_close_warning act on the window the call came from.
class WindowGroup : public Plugin {
public:
    std::string_view name() const override { return "window"; }
    void handle(PluginCall call) override {
        if (call.command == "get_all_windows") return call.reply(true, Json(call.app->window_labels()));
        if (call.command == "set_focus") {
            // Without a label the calling window itself is focused.
            if (!call.app->focus_window(text_arg(call.args, "label", call.window_label)))
                return call.reply(false, "window not found");
            return call.reply(true, nullptr);
        }
        if (call.command == "title") {
            GtkWidget* window = call.app->native_window(call.window_label);
            return call.reply(true, window ? gtk_window_get_title(GTK_WINDOW(window)) : "");
        }
        if (call.command == "inner_size") {
            GtkWidget* window = call.app->native_window(call.window_label);
            // The zeros remain when there is no native window, so the page then gets 0 by 0 rather
            // than an error.
            int width = 0, height = 0;
            if (window) gtk_window_get_size(GTK_WINDOW(window), &width, &height);
            return call.reply(true, Json{{"width", width}, {"height", height}});
        }
        if (call.command == "set_close_warning") {
            // Stays empty when the message is absent or empty, and is handed on in that state. A
            // message alone is enough for a warning: the title is then Quorvane and the two
            // choices read Close and Cancel.
            std::optional<CloseWarning> warning;
            if (auto message = text_arg(call.args, "message"); !message.empty())
                warning = CloseWarning{text_arg(call.args, "title", "Quorvane"), message, text_arg(call.args, "close", "Close"),
                                       text_arg(call.args, "keep", "Cancel")};
            set_close_warning(call.app->native_window(call.window_label), std::move(warning));
            return call.reply(true, nullptr);
        }
        call.reply(false, "Command plugin:window|" + call.command + " not found");
    }
};

// Creating a window goes through option types, label, address and creation in that order. The
// first failure replies and returns, so create_window() is reached only with a label that is not
// empty and an address that was accepted.
class WebviewGroup : public Plugin {
public:
    std::string_view name() const override { return "webview"; }
    void handle(PluginCall call) override {
        if (call.command == "get_all_webviews") return call.reply(true, Json(call.app->window_labels()));
        if (call.command == "create_webview_window") {
            auto request = decode_window_request(call.args);
            // The request holds either a message or a window, so the std::get below cannot throw
            // once the message is ruled out.
            if (auto* problem = std::get_if<std::string>(&request)) return call.reply(false, *problem);
            WindowConfig window = std::get<WindowConfig>(std::move(request));
            // The type check accepts any text, an empty one included, so emptiness has to be
            // tested here.
            if (window.label.empty()) return call.reply(false, "a window needs a label");
            auto address = app_window_address(window.url);
            if (!address) return call.reply(false, "windows may only show the program's own pages");
            // The window gets the address that came out of the check, not the text the page sent,
            // so what was accepted is also what is loaded.
            window.url = *address;
            std::string error;
            // On failure the reason comes back through `error` and becomes the reply.
            if (!call.app->create_window(window, error)) return call.reply(false, error);
            return call.reply(true, nullptr);
        }
        call.reply(false, "Command plugin:webview|" + call.command + " not found");
    }
};

}  // namespace

// The group classes are local to this source, so these functions are the way to obtain them, and
// the caller owns the result.
std::unique_ptr<Plugin> make_app_group() { return std::make_unique<AppGroup>(); }
std::unique_ptr<Plugin> make_window_group() { return std::make_unique<WindowGroup>(); }
std::unique_ptr<Plugin> make_webview_group() { return std::make_unique<WebviewGroup>(); }

}  // namespace quorvane::framework
