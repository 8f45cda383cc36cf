/*
 * Assembles the configuration the application is started with: package identity, main window,
 * content security policy, embedded assets, command grants, updater settings and icon. app_context
 * fills one AppConfig and returns it by value, taking the policy, the icon and the grants from the
 * other functions here. The version is checked early, so a malformed one ends the build with an
 * exception. The avatar address given by the caller affects only the policy's image sources.
 */
#include "app/app_context.hpp"

#include <stdexcept>

#include "app/avatar_image_source.hpp"
#include "app/embedded_assets.hpp"
#include "framework/font_lists.hpp"
#include "platform/font_families.hpp"
#include "app/release/release_identity.hpp"

namespace quorvane::app {
namespace {

using framework::CspDirective;

// Images come from the program itself and, outside it, only from the avatar
// service the user set (none when that setting is empty or not an https address).
framework::ContentSecurityPolicy page_policy(std::string_view avatar_service_address) {
    const std::string origin = framework::app_origin;
    std::vector<std::string> images{"'self'", "data:", "blob:", "asset:", origin};
    if (auto avatars = avatar_image_source(avatar_service_address)) images.push_back(*avatars);
    // default-src is the fallback for fetch directives not listed, but base-uri, form-action and
    // frame-ancestors have no such fallback and must be written out. Inline code is allowed for
    // styles only; script-src has no 'unsafe-inline', so inline scripts do not run. connect-src
    // admits any https host, while images are held to the list built above.
    return {
        {"default-src", {"'self'"}},
        {"script-src", {"'self'"}},
        {"style-src", {"'self'", "'unsafe-inline'"}},
        {"img-src", std::move(images)},
        {"font-src", {"'self'", "data:"}},
        {"media-src", {"'self'", "data:", "asset:", origin}},
        {"connect-src", {"'self'", "ipc:", origin, "https:"}},
        {"worker-src", {"'self'", "blob:"}},
        {"object-src", {"'none'"}},
        {"base-uri", {"'self'"}},
        {"form-action", {"'self'"}},
        {"frame-src", {"'self'"}},
        {"frame-ancestors", {"'none'"}},
    };
}

// The window icon: the 32 x 32 image of the program's icon set, as RGBA pixels.
std::vector<unsigned char> window_icon() {
    // The included text becomes the initialiser list itself, so it must be comma-separated values
    // that fit a byte. 32 x 32 pixels of four channels make 4096 of them.
    return {
#include "window_icon_rgba.inc"
    };
}

// Accepts exactly three dot-separated runs of digits and throws std::runtime_error otherwise.
// "1.4.0" passes; "1.4" fails on the count, "1..2" on its empty piece and "1.2.3-beta" on its
// letters. Leading zeros are accepted.
void check_version(const std::string& version) {
    int parts = 0;
    std::size_t at = 0;
    // The bound includes the end so that a trailing dot yields an empty piece: in "1.2.3." the
    // last search starts at 6, the size, and throws. With a plain less-than the loop would stop at
    // three parts and accept it.
    while (at <= version.size()) {
        auto dot = version.find('.', at);
        auto piece = version.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
            throw std::runtime_error("the version '" + version + "' is not a semantic version");
        ++parts;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    if (parts != 3) throw std::runtime_error("the version '" + version + "' is not a semantic version");
}

}  // namespace

// Builds the grants from a table of plug-in groups, joining each pair into a full command name:
// "window" and "set_focus" give "plugin:window|set_focus". The table must spell both halves
// exactly as the callers do.
framework::AccessControl window_capability() {
    struct Group {
        const char* name;
        std::vector<const char*> commands;
    };
    const Group groups[] = {
        {"app", {"version", "name", "identifier", "tauri_version", "bundle_type", "register_listener", "remove_listener"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"image", {"new", "from_bytes", "from_path", "rgba", "size"}},
        {"menu", {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
                  "create_default", "set_as_app_menu", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
                  "set_as_help_menu_for_nsapp", "text", "set_text", "is_enabled", "set_enabled", "set_accelerator",
                  "is_checked", "set_checked", "set_icon"}},
        {"path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
        {"resources", {"close"}},
        {"tray", {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
                  "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click"}},
        {"webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools",
                     "create_webview_window"}},
        {"window", {"get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size",
                    "outer_size", "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated",
                    "is_resizable", "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled",
                    "is_always_on_top", "title", "theme", "current_monitor", "primary_monitor",
                    "available_monitors", "monitor_from_point", "cursor_position", "internal_toggle_maximize",
                    "set_focus", "set_close_warning"}},
        {"dialog", {"open", "save", "message"}},
        {"process", {"exit", "restart"}},
        {"shell", {"open"}},
        {"updater", {"check", "download", "install", "download_and_install"}},
    };
    framework::AccessControl acl;
    // Every command gets the same grant, for the window labelled "main" and for labels matching
    // "blueprint-diff-*". A window with another kind of label needs its pattern added here.
    for (const auto& group : groups)
        for (const char* command : group.commands)
            acl.grant(std::string("plugin:") + group.name + "|" + command,
                      framework::Grant{true, {"main", "blueprint-diff-*"}});
    return acl;
}

framework::AppConfig app_context(std::string_view avatar_service_address) {
    framework::AppConfig config;
    config.package = {"Quorvane", std::string(program_version()), "com.quorvane.app", "AI-powered local git code review", "quorvane",
                      "Quorvane"};
    check_version(config.package.version);
    framework::WindowConfig main;
    // Must stay equal to the "main" named in window_capability's grants, or this window loses
    // them.
    main.label = "main";
    main.url = "index.html";
    main.title = "Quorvane - AI Code Review";
    main.width = 1400;
    main.height = 900;
    main.min_width = 1000;
    main.min_height = 600;
    main.center = true;
    // Stores a copy, so later changes to main would not reach the configuration.
    config.windows.push_back(main);
    config.csp = page_policy(avatar_service_address);
    // Only the address is stored, so the assets must outlive the configuration.
    config.assets = &embedded_assets();
    // The system's font families are read inside the filter, each time it runs, and not while the
    // configuration is built. The filter captures nothing, so it can outlive this call.
    config.asset_filters.emplace_back("fonts.css", [](std::string css) {
        const auto families = platform::FontFamilies::system();
        return framework::without_undrawable_families(css, [&](std::string_view family) { return families.drawable(family); });
    });
    config.acl = window_capability();
    // A braced list whose elements are all pairs starting with a string becomes a JSON object. The
    // endpoints use array() explicitly so that a single address still forms a list.
    config.plugin_settings["updater"] = {
        {"endpoints", nlohmann::ordered_json::array({"https://releases.quorvane.app/latest.json"})},
        {"pubkey", std::string(update_public_key())},
        {"windows", {{"installMode", "passive"}}}};
    config.window_icon_rgba = window_icon();
    return config;
}

}  // namespace quorvane::app
