#include "framework/application.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "framework/app_address.hpp"
#include "framework/call_trace.hpp"
#include "framework/close_warning.hpp"
#include "framework/bridge_message.hpp"
#include "framework/dropped_folder.hpp"
#include "framework/first_paint_probe.hpp"
#include "framework/instance_request.hpp"
#include "framework/page_bridge_script.hpp"
#include "framework/page_recovery.hpp"
#include "framework/plugin_arguments.hpp"
#include "framework/software_painting.hpp"
#include "framework/web_context.hpp"
#include "platform/freed_memory.hpp"
#include "platform/private_folder.hpp"

namespace quorvane::framework {

using Json = nlohmann::ordered_json;

struct Application::Window {
    Application* app = nullptr;
    std::uint64_t id = 0;
    std::string label;
    GtkWidget* widget = nullptr;
    WebKitWebView* view = nullptr;
    // The folder the current drag names, read when its data arrives (during
    // the drag or only at the drop), and a drop still waiting for that data.
    GdkDragContext* drag_context = nullptr;
    std::optional<std::string> drag_folder;
    GdkDragContext* drop_waiting = nullptr;
    PageReloadBudget reloads;
};

namespace {

// Every reply and channel message is marshalled to the main thread (in batches,
// main_thread_queue.hpp) and looked up by window id there, so a window closed
// meanwhile simply drops it.

std::string to_js(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool is_app_uri(const char* uri) { return uri && is_app_address(uri); }

// Injected into every frame of the program's pages: a copy of the page inside a
// frame (of itself) is emptied before any of its scripts run. The policy
// header's frame-ancestors is not enforced for the program's own scheme.
// Set on the main thread while a plug-in answers a call there.
thread_local bool answering_on_main_thread = false;

constexpr const char* frame_guard_script =
    "if (window.top !== window.self) { window.stop(); document.documentElement.replaceChildren(); }";

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (!is_app_uri(uri) && std::string_view(uri ? uri : "") != "about:blank") {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* window = static_cast<Application::Window*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    std::string message(text ? text : "");
    g_free(text);
    window->app->on_message(*window, message);
}

void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                           gpointer user) {
    auto* window = static_cast<Application::Window*>(user);
    std::string list;
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri; ++uri) list += std::string(*uri) + "\n";
        g_strfreev(uris);
    } else if (window->drag_context == context) {
        return;  // another of the drag's formats; keep what the address list said
    }
    window->drag_context = context;
    window->drag_folder = dropped_folder(list);
    if (window->drop_waiting == context) {
        window->drop_waiting = nullptr;
        if (window->drag_folder) window->app->notify_folder_drop(*window, *window->drag_folder);
    }
}

// Runs before the web view's own drop handling, which goes on (the page keeps
// the drop from navigating); only a single dropped folder reaches the page.
gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint, gpointer user) {
    auto* window = static_cast<Application::Window*>(user);
    if (window->drag_context == context) {
        if (window->drag_folder) window->app->notify_folder_drop(*window, *window->drag_folder);
    } else {
        window->drop_waiting = context;
    }
    return FALSE;
}

// The web content process ended on its own: the page comes back at the address
// it showed (the repository store reopens the last repository) and says why.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* window = static_cast<Application::Window*>(data);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    if (!window->reloads.take(std::chrono::steady_clock::now())) {
        std::fprintf(stderr, "quorvane: the page of window '%s' keeps ending; not reloading it again\n",
                     window->label.c_str());
        return;
    }
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory" : "crashed";
    const char* uri = webkit_web_view_get_uri(view);
    std::string address = address_after_page_ended(uri ? uri : "", why);
    webkit_web_view_load_uri(view, address.c_str());
}

void on_destroy(GtkWidget*, gpointer data) {
    auto* window = static_cast<Application::Window*>(data);
    window->app->on_window_destroyed(window->id);
}

void serve_scheme(WebKitURISchemeRequest* request, gpointer data) {
    auto* server = static_cast<const AssetServer*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    AssetResponse response = server->serve(path ? path : "/");
    if (!response.error.empty()) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, response.error.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto size = static_cast<gint64>(response.body.size());
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(reply, response.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, reply);
    g_object_unref(reply);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<Application*>(data)->automation_web_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* app = static_cast<Application*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app->config().package.product_name.c_str());
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

std::string random_token() { return random_nonce() + random_nonce(); }

// The web view's stored data (local storage among it) and its cache: only their
// owner may enter them, and copies an older run left open are closed. A context
// made with WebKit's defaults names no folders of its own; WebKit then uses the
// user's data and cache folders joined with the program's name.
void keep_web_data_private(WebKitWebContext* context) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    const char* data = manager ? webkit_website_data_manager_get_base_data_directory(manager) : nullptr;
    const char* cache = manager ? webkit_website_data_manager_get_base_cache_directory(manager) : nullptr;
    const char* program = g_get_prgname();
    std::string folders[] = {
        data ? data : program ? std::string(g_get_user_data_dir()) + "/" + program : "",
        cache ? cache : program ? std::string(g_get_user_cache_dir()) + "/" + program : "",
    };
    for (const auto& folder : folders)
        if (!folder.empty()) platform::make_tree_private(folder);
}

}  // namespace

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

std::unique_ptr<Application> Builder::build(AppConfig config, LaunchOptions options, std::string& error) {
    std::unique_ptr<Application> app(new Application());
    app->config_ = std::move(config);
    app->options_ = options;
    app->handler_ = std::move(handler_);
    app->plugins_ = std::move(plugins_);
    app->groups_.push_back(make_app_group());
    app->groups_.push_back(make_window_group());
    app->groups_.push_back(make_webview_group());
    if (!app->start(error)) return nullptr;
    return app;
}

Application::~Application() = default;

bool Application::start(std::string& error) {
    if (!gtk_init_check(nullptr, nullptr)) {
        error = "cannot open a display for the window";
        return false;
    }
    // The desktop groups the windows under the entry whose StartupWMClass is this id. Only the
    // window class changes: the program's name also names the web view's data folder, where
    // the page's stored copies live, so it stays as it was.
    if (!config_.package.identifier.empty()) gdk_set_program_class(config_.package.identifier.c_str());
    assets_.table = config_.assets;
    assets_.filters = config_.asset_filters;
    assets_.policy = config_.csp;
    assets_.script_hashes = config_.script_hashes;
    bridge_token_ = random_token();

    // The web view's processes keep the mask they start with, so what they store under a
    // loose umask is private as it is written, not only when the program next starts or ends.
    web_data_closed_until_first_call_.emplace();
    context_ = create_web_context();
    keep_web_data_private(context_);
    webkit_web_context_register_uri_scheme(context_, app_scheme, serve_scheme, &assets_, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
    if (options_.automation) {
        webkit_web_context_set_automation_allowed(context_, TRUE);
        g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
        return true;  // the driver asks for the main window's web view
    }
    for (const auto& window : config_.windows)
        if (!open_window(window, false, error)) return false;
    return true;
}

void Application::run() {
    if (windows_.empty() && !options_.automation) return;
    gtk_main();
    // What the web view wrote during the run under a loose umask is closed too.
    keep_web_data_private(context_);
}

std::string Application::page_script() const {
    std::string script = bridge_script(bridge_token_, {call_trace_on(), options_.answer_check_ms});
    for (const auto& plugin : plugins_) script += plugin->page_script();
    return script;
}

Application::Window* Application::open_window(const WindowConfig& config, bool for_automation, std::string& error) {
    if (find_window(config.label)) {
        error = "a window labelled '" + config.label + "' already exists";
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->app = this;
    window->id = next_window_id_++;
    window->label = config.label;

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string allowed = std::string(app_origin) + "/*";
    const char* allow_list[] = {allowed.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(page_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    WebKitUserScript* guard = webkit_user_script_new(frame_guard_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content, guard);
    webkit_user_script_unref(guard);
    g_signal_connect(content, "script-message-received::quorvane", G_CALLBACK(on_script_message), window.get());
    webkit_user_content_manager_register_script_message_handler(content, "quorvane");

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                              content, "is-controlled-by-automation", for_automation ? TRUE : FALSE,
                                              nullptr));
    g_object_unref(content);
    if (!view) {
        error = "the web view could not be created";
        return nullptr;
    }
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    if (const auto drawing = layer_drawing()) webkit_settings_set_hardware_acceleration_policy(settings, *drawing);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), window.get());
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), window.get());
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), window.get());
    GdkRGBA background{30 / 255.0, 30 / 255.0, 30 / 255.0, 1.0};
    webkit_web_view_set_background_color(view, &background);

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(widget), config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(widget), config.width, config.height);
    if (config.min_width > 0 || config.min_height > 0) {
        GdkGeometry hints{};
        hints.min_width = config.min_width;
        hints.min_height = config.min_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(widget), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (config.center) gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER);
    if (config_.window_icon_rgba.size() ==
        static_cast<std::size_t>(config_.window_icon_size * config_.window_icon_size * 4)) {
        GdkPixbuf* icon = gdk_pixbuf_new_from_data(config_.window_icon_rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                   config_.window_icon_size, config_.window_icon_size,
                                                   config_.window_icon_size * 4, nullptr, nullptr);
        gtk_window_set_icon(GTK_WINDOW(widget), icon);
        g_object_unref(icon);
    }
    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(view));
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), window.get());
    guard_window_close(widget);
    // A web view asked to close (window.close(), the driver closing its window) takes its window along.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), widget);
    window->widget = widget;
    window->view = view;

    std::string url = app_window_address(config.url).value_or(std::string(app_origin) + "/");
    if (options_.trace_startup && windows_.empty()) report_first_paint(view);
    webkit_web_view_load_uri(view, url.c_str());
    gtk_widget_show_all(widget);
    gtk_window_present(GTK_WINDOW(widget));

    Window* raw = window.get();
    windows_[raw->id] = std::move(window);
    return raw;
}

WebKitWebView* Application::automation_web_view() {
    std::string error;
    WindowConfig config;
    if (!automation_main_created_ && !config_.windows.empty()) {
        config = config_.windows.front();
        automation_main_created_ = true;
    } else {
        config.label = "automation-" + std::to_string(next_window_id_);
        config.title = config_.package.product_name;
        config.width = 1000;
        config.height = 700;
    }
    Window* window = open_window(config, true, error);
    if (!window) {
        std::fprintf(stderr, "automation: %s\n", error.c_str());
        return nullptr;
    }
    return window->view;
}

bool Application::create_window(const WindowConfig& window, std::string& error) {
    return open_window(window, false, error) != nullptr;
}

Application::Window* Application::find_window(const std::string& label) const {
    for (const auto& [id, window] : windows_)
        if (window->label == label) return window.get();
    return nullptr;
}

bool Application::focus_window(const std::string& label) {
    Window* window = find_window(label);
    if (!window) return false;
    gtk_window_present(GTK_WINDOW(window->widget));
    gtk_widget_grab_focus(GTK_WIDGET(window->view));
    return true;
}

std::vector<std::string> Application::window_labels() const {
    std::vector<std::string> labels;
    for (const auto& [id, window] : windows_) labels.push_back(window->label);
    return labels;
}

GtkWidget* Application::native_window(const std::string& label) const {
    Window* window = find_window(label);
    return window ? window->widget : nullptr;
}

void Application::answer_instance_request() {
    Window* window = find_window("main");
    if (!window && !windows_.empty()) window = windows_.begin()->second.get();
    if (!window) return;
    gtk_window_present(GTK_WINDOW(window->widget));
    // A page that does not listen yet takes the folders when it starts listening.
    if (is_app_uri(webkit_web_view_get_uri(window->view))) run_on_window(window->id, folders_handed_script());
}

void Application::notify_folder_drop(Window& window, const std::string& path) {
    if (!is_app_uri(webkit_web_view_get_uri(window.view))) return;
    run_on_window(window.id, folder_drop_script(path));
}

void Application::on_window_destroyed(std::uint64_t id) {
    windows_.erase(id);
    calls_in_flight_.forget_window(id);
    reply_parts_.forget_window(id);
    if (windows_.empty()) gtk_main_quit();
}

void Application::on_message(Window& window, const std::string& text) {
    web_data_closed_until_first_call_.reset();
    // Only the program's own page, in the top frame, holding this run's token, reaches commands.
    if (!is_app_uri(webkit_web_view_get_uri(window.view))) return;
    if (call_trace_on() && trace_page_report(window.id, text)) return;
    auto decoded = decode_bridge_message(text, bridge_token_);
    if (!decoded) return;
    const std::uint64_t call_id = decoded->call_id;
    const std::uint64_t window_id = window.id;
    if (!decoded->call) {
        calls_in_flight_.begin(window_id, call_id, "");
        settle(window_id, call_id, false, decoded->failure);
        return;
    }
    std::string command = std::move(decoded->call->command);
    Json args = std::move(decoded->call->args);
    if (command == reply_part_command) {
        answer_reply_part(window_id, call_id, args);
        return;
    }
    // A call that may take its reply in parts: the command and its arguments are inside.
    PartedCall parted;
    if (command == in_parts_command) {
        auto inner = args.find("cmd");
        if (inner == args.end() || !inner->is_string()) {
            calls_in_flight_.begin(window_id, call_id, "");
            settle(window_id, call_id, false, "The call names no command");
            return;
        }
        parted.asked = true;
        parted.as_text = args.value("text", false);
        command = inner->get<std::string>();
        Json inner_args = args.contains("args") ? std::move(args["args"]) : Json::object();
        args = std::move(inner_args);
    }
    auto reply = [this, window_id, call_id, parted](bool ok, Reply value) { settle(window_id, call_id, ok, value, parted); };
    if (call_trace_on()) trace_received(window_id, call_id, command, decoded->sent_ms, text.size());

    if (command == calls_held_command) {
        answering_on_main_thread = true;
        reply(true, Json(calls_held(window_id, args)));
        answering_on_main_thread = false;
        return;
    }
    if (options_.automation && !options_.unanswered_command.empty() && command == options_.unanswered_command) {
        trace_call(window_id, call_id, "held-by-test-hook", command);
        return;
    }
    calls_in_flight_.begin(window_id, call_id, command);

    if (command.starts_with("plugin:")) {
        const auto bar = command.find('|');
        const std::string group = command.substr(7, bar == std::string::npos ? std::string::npos : bar - 7);
        if (auto refusal = config_.acl.check(command, window.label, true)) {
            reply(false, *refusal);
            return;
        }
        Plugin* target = nullptr;
        for (auto* list : {&plugins_, &groups_})
            for (auto& plugin : *list)
                if (plugin->name() == group) target = plugin.get();
        if (!target || bar == std::string::npos) {
            reply(false, "plugin " + group + " not found");
            return;
        }
        if (auto problem = check_plugin_arguments(command, args)) {
            reply(false, *problem);
            return;
        }
        // This runs inside a signal of the web view: nothing may leave it as an exception.
        // Replies given now, on the main thread, go ahead of queued bulk replies.
        answering_on_main_thread = true;
        try {
            target->handle(PluginCall{command.substr(bar + 1), std::move(args), window.label, this, reply,
                                      [this, window_id](std::uint64_t channel, std::uint64_t index, const Json* payload) {
                                          deliver(window_id, channel, index, payload);
                                      }});
        } catch (const std::exception& failure) {
            reply(false, std::string("The call failed: ") + failure.what());
        }
        answering_on_main_thread = false;
        return;
    }

    HostCall call{command, std::move(args), window.label, window_id, call_id, reply,
                  [this, window_id](std::uint64_t channel, std::uint64_t index, const Json* payload) {
                      deliver(window_id, channel, index, payload);
                  }};
    if (!handler_ || !handler_(std::move(call))) reply(false, "Command " + command + " not found");
}

void Application::settle(std::uint64_t window_id, std::uint64_t call_id, bool ok, const Reply& value,
                         const PartedCall& parted) {
    const auto& given = value.text();
    std::string json = given ? *given : to_js(value.given_value());
    if (parted.asked && ok && json.size() > reply_parts_.part_size())
        json = reply_parts_.keep(window_id, std::move(json), parted.as_text);
    if (call_trace_on())
        trace_call(window_id, call_id, "reply-queued", std::string(ok ? "ok" : "failed") + " bytes=" + std::to_string(json.size()));
    if (main_thread_scripts_.push_reply(window_id, call_id, ok, std::move(json), answering_on_main_thread))
        schedule_drain();
}

void Application::deliver(std::uint64_t window_id, std::uint64_t channel, std::uint64_t index, const Json* message) {
    Json payload = Json::object();
    payload["index"] = index;
    if (message) {
        payload["message"] = *message;
    } else {
        payload["end"] = true;
    }
    run_on_window(window_id, "window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__deliver(" + std::to_string(channel) +
                                 "," + to_js(payload) + ")");
}

void Application::run_on_window(std::uint64_t window_id, std::string script) {
    if (!main_thread_scripts_.push(window_id, std::move(script), answering_on_main_thread))
        return;  // a drain is scheduled already
    schedule_drain();
}

// At the default priority, the window's own events' priority: an idle source
// runs only when nothing busier is ready, and a window that redraws without
// pause (a spinner, software rendering on a loaded machine) never lets it run,
// so the reply the spinner waits for would never arrive. Each drain is bounded
// (run_queued_scripts), so replies cannot crowd the window's events out either.
void Application::schedule_drain() {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            static_cast<Application*>(data)->run_queued_scripts();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void Application::run_queued_scripts() {
    // At most this many replies, and about this many bytes of them, per turn of
    // the loop; the rest wait for the next turn.
    constexpr std::size_t batch_limit = 64;
    constexpr std::size_t batch_bytes = 4u << 20;
    // After a drain that ran this much, the freed memory goes back to the system.
    constexpr std::size_t trim_after_bytes = 1u << 20;
    bool more = false;
    {
        auto batch = main_thread_scripts_.take(batch_limit, batch_bytes, more);
        for (auto& script : batch) {
            drained_bytes_ += script.text.size();
            auto found = windows_.find(script.window_id);
            if (found != windows_.end()) evaluate(found->second->view, script);
            for (auto call : script.call_ids) calls_in_flight_.end(script.window_id, call);
        }
    }
    if (!more && drained_bytes_ >= trim_after_bytes) {
        drained_bytes_ = 0;
        platform::return_freed_memory();
    }
    if (more) schedule_drain();
}

namespace {

struct TracedScript {
    std::uint64_t window_id;
    std::vector<std::uint64_t> call_ids;
    bool function_call = false;  // run as a function with arguments, not as script
};

void on_traced_script_run(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<TracedScript> traced(static_cast<TracedScript*>(data));
    GError* error = nullptr;
    JSCValue* value =
        traced->function_call
            ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)
            : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string detail = error ? std::string("error ") + error->message : "";
    if (error) g_error_free(error);
    if (value) g_object_unref(value);
    for (auto call : traced->call_ids) trace_call(traced->window_id, call, "reply-run-in-page", detail);
}

}  // namespace

// A reply reaches the page as the arguments of one small function that is the
// same for every reply, so the page never reads the reply's text as script: a
// long reply costs the page its JSON reading only.
constexpr const char* settle_function =
    "window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__settle(id,ok,text)";

void Application::evaluate(WebKitWebView* view, const MainThreadQueue::Script& script) {
    const bool traced = call_trace_on();
    if (traced)
        for (auto call : script.call_ids) trace_call(script.window_id, call, "reply-handed-to-page");
    GAsyncReadyCallback done = traced ? on_traced_script_run : nullptr;
    const bool as_function =
        script.is_reply && g_utf8_validate(script.text.data(), static_cast<gssize>(script.text.size()), nullptr);
    gpointer data = traced ? new TracedScript{script.window_id, script.call_ids, as_function} : nullptr;
    if (as_function) {
        GVariantBuilder arguments;
        g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_double(static_cast<double>(script.call_ids.front())));
        // A boolean is not among the values a function call takes: 1 or 0.
        g_variant_builder_add(&arguments, "{sv}", "ok", g_variant_new_double(script.ok ? 1 : 0));
        g_variant_builder_add(&arguments, "{sv}", "text", g_variant_new_string(script.text.c_str()));
        webkit_web_view_call_async_javascript_function(view, settle_function, -1, g_variant_builder_end(&arguments),
                                                       nullptr, nullptr, nullptr, done, data);
        return;
    }
    std::string text = script.is_reply ? settle_script(script) : std::string();
    const std::string& source = script.is_reply ? text : script.text;
    webkit_web_view_evaluate_javascript(view, source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr,
                                        nullptr, done, data);
}

// A reply whose text is not valid UTF-8 (which the page's strings cannot hold) as
// a script, with the text's invalid sequences replaced.
std::string Application::settle_script(const MainThreadQueue::Script& reply) {
    return "try{window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__settle(" + std::to_string(reply.call_ids.front()) +
           "," + (reply.ok ? "true" : "false") + "," + to_js(Json(reply.text)) + ")}catch(e){}";
}

// One part of a reply kept in parts, answered at once on the main thread (it
// only copies the part), ahead of queued bulk replies.
void Application::answer_reply_part(std::uint64_t window_id, std::uint64_t call_id, const Json& args) {
    calls_in_flight_.begin(window_id, call_id, std::string(reply_part_command));
    const auto token = args.find("token");
    const auto index = args.find("index");
    std::optional<std::string> part;
    if (token != args.end() && token->is_string() && index != args.end() && index->is_number_unsigned())
        part = reply_parts_.part(window_id, token->get_ref<const std::string&>(), index->get<std::size_t>());
    answering_on_main_thread = true;
    if (part)
        settle(window_id, call_id, true, Reply::json_text(std::move(*part)));
    else
        settle(window_id, call_id, false, "The reply is no longer at hand: ask again");
    answering_on_main_thread = false;
}

Json Application::calls_held(std::uint64_t window_id, const Json& args) const {
    std::vector<std::uint64_t> asked;
    if (auto ids = args.find("ids"); ids != args.end() && ids->is_array())
        for (const auto& id : *ids)
            if (id.is_number_unsigned()) asked.push_back(id.get<std::uint64_t>());
    Json held = Json::array();
    for (auto id : calls_in_flight_.held(window_id, asked)) held.push_back(id);
    if (call_trace_on())
        for (auto id : asked)
            trace_call(window_id, id, "asked-if-held",
                       calls_in_flight_.command(window_id, id).empty() ? "no" : "yes");
    return held;
}

void Application::trace_received(std::uint64_t window_id, std::uint64_t call_id, const std::string& command,
                                 std::optional<double> sent_ms, std::size_t bytes) const {
    std::string detail = command + " bytes=" + std::to_string(bytes);
    if (sent_ms) {
        char text[64];
        std::snprintf(text, sizeof text, " page-sent=%.3f", *sent_ms);
        detail += text;
    }
    trace_call(window_id, call_id, "received", detail);
}

// "<token> trace <call id> <settled|not-waiting> <page time>": the page's report
// that a reply ran (whether a call was waiting for it).
bool Application::trace_page_report(std::uint64_t window_id, std::string_view text) const {
    const std::string prefix = bridge_token_ + " trace ";
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    const auto space = text.find(' ');
    std::uint64_t call_id = 0;
    std::from_chars(text.data(), text.data() + (space == std::string_view::npos ? text.size() : space), call_id);
    std::string rest(space == std::string_view::npos ? std::string_view() : text.substr(space + 1));
    trace_call(window_id, call_id, "page", rest);
    return true;
}

}  // namespace quorvane::framework
