/*
 * Tells the program's own page addresses from all others, and turns the address a window is
 * configured with into a full one on the program's origin. The second function leans on the first
 * for absolute addresses.
 */
#include "framework/app_address.hpp"

#include <glib.h>

#include "framework/app_config.hpp"

namespace quorvane::framework {

bool is_app_address(std::string_view address) {
    std::string text(address);
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    // GLib reports a missing port as -1, so even an explicit port is refused.
    bool ours = scheme && std::string_view(scheme) == app_scheme && host && std::string_view(host) == "localhost" &&
                !g_uri_get_userinfo(uri) && g_uri_get_port(uri) == -1;
    g_uri_unref(uri);
    return ours;
}

std::optional<std::string> app_window_address(std::string_view address) {
    std::string text(address);
    if (g_uri_peek_scheme(text.c_str()) == nullptr && !address.starts_with("//")) {
        while (!text.empty() && text.front() == '/') text.erase(0, 1);
        return std::string(app_origin) + "/" + text;
    }
    if (!is_app_address(address)) return std::nullopt;
    return text;
}

}  // namespace quorvane::framework
