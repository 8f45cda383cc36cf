/*
 * Runs the desktop shell: GTK windows that each hold a WebKit view of the program's own pages.
 * Builder collects plug-ins and a handler, and build starts an Application that sets up the
 * display, the bridge, the web context and then the windows. A page's message travels from
 * on_script_message through on_message to the bridge, whose table leads to a plug-in or to the
 * handler. Signal callbacks hold raw Window pointers, so windows_ keeps each Window alive until
 * its widget is destroyed. Under automation no window opens at start; the driver asks for them.
 */
#include "framework/application.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "framework/app_address.hpp"
#include "framework/call_trace.hpp"
#include "framework/close_warning.hpp"
#include "framework/bridge_host.hpp"
#include "framework/dropped_folder.hpp"
#include "framework/first_paint_probe.hpp"
#include "framework/instance_request.hpp"
#include "framework/page_recovery.hpp"
#include "framework/plugin_arguments.hpp"
#include "framework/software_painting.hpp"
#include "framework/web_context.hpp"
#include "platform/private_folder.hpp"

namespace quorvane::framework {

using Json = nlohmann::ordered_json;

// The state of one native window. Its address is the user data of the signal handlers, so it must
// not move while the widget lives; windows_ therefore stores it behind a unique_ptr.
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
    // Kept per window, so a page that keeps ending does not use up the reloads of another window.
    PageReloadBudget reloads;
};

namespace {

// A null address, as from a view that has loaded nothing, counts as foreign.
bool is_app_uri(const char* uri) { return uri && is_app_address(uri); }

// Injected into every frame of the program's pages: a copy of the page inside a
// frame (of itself) is emptied before any of its scripts run. The policy
// header's frame-ancestors is not enforced for the program's own scheme.
constexpr const char* frame_guard_script =
    "if (window.top !== window.self) { window.stop(); document.documentElement.replaceChildren(); }";

// Keeps the view on the program's origin. TRUE tells WebKit that the decision was made here; FALSE
// leaves it to WebKit's default handling.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // about:blank is let through beside the program's pages. A null address is compared as an
        // empty text, because a string_view must not be built from null, and so it is refused.
        if (!is_app_uri(uri) && std::string_view(uri ? uri : "") != "about:blank") {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

// With no view returned, WebKit has nothing to open a new window in.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* window = static_cast<Application::Window*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Messages are expected as text; a page that posts a number or an object is ignored.
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    std::string message(text ? text : "");
    g_free(text);
    window->app->on_message(*window, message);
}

// May run several times for one drag, once for each format asked for, and before or after the drop
// itself. Whichever of this handler and on_drag_drop comes second for the same drag tells the
// page.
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
    // The context is kept only to be compared by address with later signals. Data of a new drag
    // replaces the folder of the previous one, even when it holds no addresses.
    window->drag_context = context;
    window->drag_folder = dropped_folder(list);
    if (window->drop_waiting == context) {
        // Cleared before telling the page, so data arriving later for the same drag does not
        // announce the drop again.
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
        // The data is not here yet; on_drag_data_received finishes the drop when it comes.
        window->drop_waiting = context;
    }
    return FALSE;
}

// The web content process ended on its own: the page comes back at the address
// it showed (the repository store reopens the last repository) and says why.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* window = static_cast<Application::Window*>(data);
    // An end asked for through WebKit's API is no crash and needs no reload.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    // The budget stops a page that crashes while loading from being reloaded without end. Once it
    // refuses, the window stays open without a new load.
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
    // Passes the id, because the call erases the Window that data points to; nothing may use
    // window after it.
    window->app->on_window_destroyed(window->id);
}

// Answers a request for the program's scheme from the asset server. The server is the
// application's assets_ member, registered by plain pointer, so it has to outlive the requests.
void serve_scheme(WebKitURISchemeRequest* request, gpointer data) {
    auto* server = static_cast<const AssetServer*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    AssetResponse response = server->serve(path ? path : "/");
    // An error text ends the request as a failed load, with no status or body; other responses,
    // whatever their status, go out as a normal reply below.
    if (!response.error.empty()) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, response.error.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    auto size = static_cast<gint64>(response.body.size());
    // g_bytes_new copies the body, so the stream stays readable after response goes out of scope.
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(reply, response.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, reply);
    // Only the references made here are released; the request and the stream hold their own for as
    // long as they need them.
    g_object_unref(reply);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Called when the driver wants a new browsing window; the null that a failed opening gives is
// passed on.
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
    // Without this handler the session would have no way to get a web view, as start opens none
    // under automation.
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

// The web view's stored data (local storage among it) and its cache: only their
// owner may enter them, and copies an older run left open are closed. A context
// made with WebKit's defaults names no folders of its own; WebKit then uses the
// user's data and cache folders joined with the program's name.
void keep_web_data_private(WebKitWebContext* context) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context);
    const char* data = manager ? webkit_website_data_manager_get_base_data_directory(manager) : nullptr;
    const char* cache = manager ? webkit_website_data_manager_get_base_cache_directory(manager) : nullptr;
    const char* program = g_get_prgname();
    // A folder the context names wins over the derived one. With a program named "app" and a data
    // folder "/home/u/.local/share" the derived one is "/home/u/.local/share/app". With no program
    // name the entry stays empty and is skipped, so the user's whole data folder is never touched.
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

// Moves the handler and the plug-ins out of the builder, so a second build would start without
// them. They have to be in place before start, which opens windows whose page script includes the
// plug-ins' parts. On failure the half-started application is destroyed and null is returned, with
// the reason in error.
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

// Defined here, where Window is a complete type, as destroying the owning pointers in windows_
// needs it.
Application::~Application() = default;

// The order matters: the display comes first, then the assets and the call table, then the web
// context and its scheme, and the windows last, since their first load already uses all of these.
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
    // The bridge looks a view up by id each time it needs one, so an answer for a window closed in
    // the meantime finds null and not a dangling pointer.
    bridge_ = std::make_unique<BridgeHost>([this](std::uint64_t id) -> WebKitWebView* {
        auto found = windows_.find(id);
        return found == windows_.end() ? nullptr : found->second->view;
    });
    add_host_calls();

    // The web view's processes keep the mask they start with, so what they store under a
    // loose umask is private as it is written, not only when the program next starts or ends.
    web_data_closed_until_first_call_.emplace();
    context_ = create_web_context();
    keep_web_data_private(context_);
    webkit_web_context_register_uri_scheme(context_, app_scheme, serve_scheme, &assets_, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    // Without these two registrations WebKit would not treat pages of a custom scheme as a secure
    // origin, nor allow cross-origin requests to it under the CORS rules.
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
    if (options_.automation) {
        webkit_web_context_set_automation_allowed(context_, TRUE);
        g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
        return true;  // the driver asks for the main window's web view
    }
    // The first window that cannot be opened ends the start, and error keeps its reason.
    for (const auto& window : config_.windows)
        if (!open_window(window, false, error)) return false;
    return true;
}

void Application::run() {
    // The main loop is left when the last window is destroyed, so entering it with no window would
    // block for good. Under automation an empty list is normal, as the driver's windows come
    // later.
    if (windows_.empty() && !options_.automation) return;
    gtk_main();
    // What the web view wrote during the run under a loose umask is closed too.
    keep_web_data_private(context_);
}

// The bridge's part comes first, so it has already run when the plug-ins' parts start.
std::string Application::page_script() const {
    std::string script = bridge_->page_script(options_.answer_check_ms);
    for (const auto& plugin : plugins_) script += plugin->page_script();
    return script;
}

// Builds the web view, connects its signals, puts it in a native window and starts the load. The
// returned pointer is owned by windows_ and is valid until the window is destroyed. On failure it
// returns null and sets error; labels must be unique among open windows.
Application::Window* Application::open_window(const WindowConfig& config, bool for_automation, std::string& error) {
    if (find_window(config.label)) {
        error = "a window labelled '" + config.label + "' already exists";
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->app = this;
    // Each window gets a fresh id, so a late answer to a closed window cannot reach a newer one
    // with the same label.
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
    // Connected before the handler is registered, so no message can come in unheard. The part
    // after "::" has to equal the registered name.
    g_signal_connect(content, "script-message-received::quorvane", G_CALLBACK(on_script_message), window.get());
    webkit_user_content_manager_register_script_message_handler(content, "quorvane");

    // The context, the content manager and the automation flag can be set only while the view is
    // being constructed.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                              content, "is-controlled-by-automation", for_automation ? TRUE : FALSE,
                                              nullptr));
    // The view holds its own reference to the content manager.
    g_object_unref(content);
    if (!view) {
        error = "the web view could not be created";
        return nullptr;
    }
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // No value leaves WebKit's own choice of acceleration in place.
    if (const auto drawing = layer_drawing()) webkit_settings_set_hardware_acceleration_policy(settings, *drawing);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), window.get());
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), window.get());
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), window.get());
    // A dark grey, 30 of 255 in each channel, fills the view until the page paints.
    GdkRGBA background{30 / 255.0, 30 / 255.0, 30 / 255.0, 1.0};
    webkit_web_view_set_background_color(view, &background);

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(widget), config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(widget), config.width, config.height);
    // One positive minimum is enough to set the hints; the other then stays at 0 and limits
    // nothing.
    if (config.min_width > 0 || config.min_height > 0) {
        GdkGeometry hints{};
        hints.min_width = config.min_width;
        hints.min_height = config.min_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(widget), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (config.center) gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER);
    // The pixbuf trusts the given dimensions and cannot check the buffer, so the size has to fit
    // exactly: 32 x 32 x 4 = 4096 bytes. With any other size the window gets no icon of its own.
    if (config_.window_icon_rgba.size() ==
        static_cast<std::size_t>(config_.window_icon_size * config_.window_icon_size * 4)) {
        // The pixels are not copied and, with no destroy function, not freed by the pixbuf. The
        // vector in config_ therefore must not change while an icon uses it.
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

    // An address outside the program's origin is not opened; the window shows the origin's root
    // instead.
    std::string url = app_window_address(config.url).value_or(std::string(app_origin) + "/");
    // Only the first window is measured: the new one joins windows_ further down, so the map is
    // still empty here.
    if (options_.trace_startup && windows_.empty()) report_first_paint(view);
    webkit_web_view_load_uri(view, url.c_str());
    gtk_widget_show_all(widget);
    gtk_window_present(GTK_WINDOW(widget));

    // Taken before the move leaves window null. The Window itself stays where it is, so the
    // pointers given to the signals above remain valid.
    Window* raw = window.get();
    windows_[raw->id] = std::move(window);
    return raw;
}

// The first request gets the first configured window, so the driver meets the program as a user
// would. Further requests get plain windows with a label made from the next id, such as
// "automation-2".
WebKitWebView* Application::automation_web_view() {
    std::string error;
    WindowConfig config;
    if (!automation_main_created_ && !config_.windows.empty()) {
        config = config_.windows.front();
        // Set before the window is opened, so a failed first attempt is not repeated with the same
        // configuration.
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

// Raises the window and then moves the keyboard focus into its page; false means that no window
// has this label.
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

// Brings a window forward when another start of the program hands over to this one: the one
// labelled "main" if it is open, otherwise the first in windows_. With no window open, nothing
// happens.
void Application::answer_instance_request() {
    Window* window = find_window("main");
    if (!window && !windows_.empty()) window = windows_.begin()->second.get();
    if (!window) return;
    gtk_window_present(GTK_WINDOW(window->widget));
    // A page that does not listen yet takes the folders when it starts listening.
    if (is_app_uri(webkit_web_view_get_uri(window->view))) bridge_->run_on_window(window->id, folders_handed_script());
}

void Application::notify_folder_drop(Window& window, const std::string& path) {
    // The folder's path is told only to the program's own page; a view showing anything else gets
    // nothing.
    if (!is_app_uri(webkit_web_view_get_uri(window.view))) return;
    bridge_->run_on_window(window.id, folder_drop_script(path));
}

void Application::on_window_destroyed(std::uint64_t id) {
    // Erased before the bridge is told, so a view lookup made during forget_window no longer finds
    // this window.
    windows_.erase(id);
    bridge_->forget_window(id);
    if (windows_.empty()) gtk_main_quit();
}

void Application::on_message(Window& window, const std::string& text) {
    // Releases what start set up before the web context was created. A page that can send a
    // message already has its process running, so the mask has done its work, and this comes
    // before the origin check because any message proves that.
    web_data_closed_until_first_call_.reset();
    // Only the program's own page, in the top frame, reaches the bridge.
    if (!is_app_uri(webkit_web_view_get_uri(window.view))) return;
    bridge_->receive(window.id, window.label, text);
}

// The application's entries of the bridge's table, after the bridge's own.
void Application::add_host_calls() {
    // Used only under automation and with a command named; otherwise the table gets just the two
    // entries below.
    if (options_.automation && !options_.unanswered_command.empty()) {
        // Calls of this command are taken and never answered, as a call lost on its way would be.
        bridge_->add({.name = options_.unanswered_command, .held = false, .handle = [](PageCall& call) {
                          trace_call(call.window_id, call.call_id, "held-by-test-hook", call.command);
                          return true;
                      }});
    }
    // Plug-ins receive the Application and may use its GTK windows, which belong to the main
    // thread.
    bridge_->add({.name = "plugin:", .prefix = true, .main_thread = true,
                  .handle = [this](PageCall& call) { return answer_plugin_call(call); }});
    // The empty prefix fits any command, so this entry follows the narrower ones. It returns false
    // when no handler was given or the handler does not take the command.
    bridge_->add({.name = "", .prefix = true, .handle = [this](PageCall& call) {
                      return handler_ && handler_(HostCall{std::move(call.command), std::move(call.args),
                                                           call.window_label, call.window_id, call.call_id,
                                                           call.reply, call.send_channel});
                  }});
}

// Answers each command that starts with "plugin:" and returns true in every case, so a refused or
// unknown one is not offered to the program's handler. Permission is checked first, then the
// group, then the arguments.
bool Application::answer_plugin_call(PageCall& call) {
    const std::string& command = call.command;
    const auto bar = command.find('|');
    // 7 is the length of "plugin:". In "plugin:dialog|open" the bar is at 13, so the group is the
    // 6 characters "dialog". Without a bar the whole rest is the group, and the call is turned
    // down below.
    const std::string group = command.substr(7, bar == std::string::npos ? std::string::npos : bar - 7);
    // Content counts as local here because on_message has already dropped messages from other
    // pages. An ungranted command gets the same refusal whether or not its group exists.
    if (auto refusal = config_.acl.check(command, call.window_label, true)) {
        call.reply(false, *refusal);
        return true;
    }
    Plugin* target = nullptr;
    // The search does not stop at a match, so the last one wins: a built-in group takes precedence
    // over a plug-in of the same name.
    for (auto* list : {&plugins_, &groups_})
        for (auto& plugin : *list)
            if (plugin->name() == group) target = plugin.get();
    if (!target || bar == std::string::npos) {
        call.reply(false, "plugin " + group + " not found");
        return true;
    }
    // Has to come before the call below, which moves the arguments away.
    if (auto problem = check_plugin_arguments(command, call.args)) {
        call.reply(false, *problem);
        return true;
    }
    // The plug-in gets the name after the bar, "open" in the example above. From here on replying
    // is its task, through the reply passed along.
    target->handle(PluginCall{command.substr(bar + 1), std::move(call.args), call.window_label, this, call.reply,
                              call.send_channel});
    return true;
}

}  // namespace quorvane::framework
