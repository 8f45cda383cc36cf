#include "platform/file_manager.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <filesystem>

#include "platform/default_handler.hpp"
#include "platform/wait_limit.hpp"

namespace quorvane::platform {

namespace {

// True when a file manager on the session bus accepted the request.
bool show_items_over_session_bus(const std::string& path) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);

    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri);
    g_free(uri);
    // Long enough for the file manager to be started by the bus.
    constexpr WaitLimit show_items_limit{std::chrono::seconds(10)};
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                  "org.freedesktop.FileManager1", "ShowItems",
                                                  g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  static_cast<int>(show_items_limit.stretched().count()), nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

}  // namespace

LaunchOutcome show_item_in_file_manager(const std::string& path) {
    if (show_items_over_session_bus(path)) return {};
    // The default handler runs whatever it is given (a script, a .desktop file):
    // it only ever gets a folder.
    std::string folder = linux_rules::containing_folder(path);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return LaunchOutcome{"'" + folder + "' is not a folder"};
    return open_with_default_handler(folder);
}

namespace windows_rules {

LaunchRequest explorer_select(const std::string& path) {
    std::string windows_path = path;
    std::replace(windows_path.begin(), windows_path.end(), '/', '\\');
    return LaunchRequest{"explorer", {"/select,", windows_path}, std::nullopt};
}

}  // namespace windows_rules

namespace linux_rules {

std::string containing_folder(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    auto parent = std::filesystem::path(trimmed).parent_path();
    if (parent.empty()) return path;
    return parent.string();
}

}  // namespace linux_rules

}  // namespace quorvane::platform
