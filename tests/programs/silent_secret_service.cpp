// A Secret Service that never answers: owns the service's name on the session
// bus, drops every call made to it, and runs the given command meanwhile,
// exiting with its status. Stands in for a keyring daemon that hangs.
#include <gio/gio.h>

#include <cstdio>

namespace {

GDBusMessage* drop_calls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

struct Child {
    GMainLoop* loop;
    int status;
};

void child_ended(GPid pid, gint status, gpointer data) {
    auto* child = static_cast<Child*>(data);
    child->status = g_spawn_check_wait_status(status, nullptr) ? 0 : (WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    g_spawn_close_pid(pid);
    g_main_loop_quit(child->loop);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: silent_secret_service command [arguments]\n");
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 2;
    }
    g_dbus_connection_add_filter(bus, drop_calls, nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    guint32 outcome = 0;
    if (reply) g_variant_get(reply, "(u)", &outcome), g_variant_unref(reply);
    if (outcome != 1 /* primary owner */) {
        std::fprintf(stderr, "could not own org.freedesktop.secrets\n");
        return 2;
    }

    GPid pid;
    if (!g_spawn_async(nullptr, argv + 1, nullptr,
                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
                       &pid, &error)) {
        std::fprintf(stderr, "could not start %s: %s\n", argv[1], error->message);
        return 2;
    }
    Child child{g_main_loop_new(nullptr, FALSE), 1};
    g_child_watch_add(pid, child_ended, &child);
    g_main_loop_run(child.loop);
    g_main_loop_unref(child.loop);
    g_object_unref(bus);
    return child.status;
}
