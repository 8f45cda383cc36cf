#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_config.hpp"
#include "framework/asset_protocol.hpp"
#include "framework/bridge_host.hpp"
#include "framework/page_bridge_script.hpp"
#include "framework/plugin.hpp"
#include "framework/reply.hpp"
#include "platform/owner_only_creation.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace quorvane::framework {

// A command call of the program (not a plug-in's) as the page made it.
// reply and send_channel may be called from any thread.
struct HostCall {
    std::string command;
    nlohmann::ordered_json args;
    std::string window_label;
    // Which window and which of its page's calls this is (for the call trace).
    std::uint64_t window_id = 0;
    std::uint64_t call_id = 0;
    // A reply given as JSON text goes to the page as it stands.
    std::function<void(bool ok, Reply value)> reply;
    // Sends message `index` of channel `channel`; a null message is the end marker.
    std::function<void(std::uint64_t channel, std::uint64_t index, const nlohmann::ordered_json* message)> send_channel;
};

// Takes a call; returns false when no command has that name.
using InvokeHandler = std::function<bool(HostCall&&)>;

struct LaunchOptions {
    bool automation = false;     // let WebKitWebDriver drive the program's windows
    bool trace_startup = false;  // report the main window's first paint on standard error
    // How long a page call waits before the page asks whether the host still holds it.
    std::uint32_t answer_check_ms = static_cast<std::uint32_t>(answer_check_limit.stretched().count());
    // Test hook (honoured only with `automation`): calls of this command are taken
    // and never answered, as a call lost on its way would be.
    std::string unanswered_command;
};

class Application;

class Builder {
public:
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& invoke_handler(InvokeHandler handler);
    // Builds the application and opens the configured windows; nullptr with `error` set on failure.
    std::unique_ptr<Application> build(AppConfig config, LaunchOptions options, std::string& error);

private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    InvokeHandler handler_;
};

class Application {
public:
    ~Application();
    // Runs the event loop until the last window has closed.
    void run();

    const AppConfig& config() const { return config_; }
    bool create_window(const WindowConfig& window, std::string& error);
    bool focus_window(const std::string& label);
    std::vector<std::string> window_labels() const;
    GtkWidget* native_window(const std::string& label) const;
    // True when the program was started for WebKitWebDriver (end-to-end tests).
    bool automation() const { return options_.automation; }
    // A later start asked for the program (framework/later_starts.hpp): the main
    // window comes to the front and its page is told that handed folders wait.
    void answer_instance_request();

    // Internal: the web-view glue calls these.
    struct Window;
    void on_message(Window& window, const std::string& text);
    void on_window_destroyed(std::uint64_t id);
    // Tells the window's page that a folder was dropped on it.
    void notify_folder_drop(Window& window, const std::string& path);
    WebKitWebView* automation_web_view();

private:
    friend class Builder;
    Application() = default;
    bool start(std::string& error);
    Window* open_window(const WindowConfig& window, bool for_automation, std::string& error);
    Window* find_window(const std::string& label) const;
    void add_host_calls();
    bool answer_plugin_call(PageCall& call);
    std::string page_script() const;

    AppConfig config_;
    LaunchOptions options_;
    AssetServer assets_;
    InvokeHandler handler_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::vector<std::unique_ptr<Plugin>> groups_;
    WebKitWebContext* context_ = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Window>> windows_;
    std::uint64_t next_window_id_ = 1;
    bool automation_main_created_ = false;
    std::unique_ptr<BridgeHost> bridge_;
    // The web view's processes start before the page can make its first call, which is
    // also the first moment a command can start git on the user's files.
    std::optional<platform::OwnerOnlyCreation> web_data_closed_until_first_call_;
};

}  // namespace quorvane::framework
