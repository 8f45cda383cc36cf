/*
 * Checks show_item_in_file_manager along two routes: a D-Bus call to a file manager on the session
 * bus, and starting xdg-open on the containing folder. For the first, a real dbus-daemon runs as a
 * child process while a second thread of the test process owns the file manager's name and answers
 * calls. That thread records what it is asked to show in a list shared under a mutex, and the test
 * reads the list back. For the second route xdg-open is a fake program whose arguments are
 * checked.
 */
#include "platform/file_manager.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

#include "platform/desktop_test_env.hpp"
#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

// A private session bus with a file manager on it that records what it was asked to show.
class FakeFileManagerBus {
public:
    // Brings up the daemon, then its socket, then the service thread, since each step needs the
    // one before. A failed step leaves ready_ false, so a test checks ready() before using the
    // address.
    explicit FakeFileManagerBus(const std::filesystem::path& folder) {
        address_ = "unix:path=" + (folder / "bus").string();
        daemon_ = ::fork();
        if (daemon_ == 0) {
            std::string listen = "--address=" + address_;
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", listen.c_str(), nullptr);
            ::_exit(127);
        }
        // The daemon creates the socket when it starts listening. The file is looked up again
        // below, because the wait may also end without it.
        testing::wait_until([&] { return std::filesystem::exists(folder / "bus"); });
        ready_ = std::filesystem::exists(folder / "bus");
        if (ready_) {
            std::promise<bool> owned;
            auto result = owned.get_future();
            service_ = std::thread([this, &owned] { serve(owned); });
            // Blocks until serve reports. As serve writes loop_ before it sets the promise, the
            // destructor can later read loop_ from this thread.
            ready_ = result.get();
        }
    }

    ~FakeFileManagerBus() {
        if (ready_) {
            // Quits from inside the loop, so a quit can never come before the loop runs.
            GSource* quit = g_idle_source_new();
            g_source_set_callback(
                quit, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
                loop_, nullptr);
            // Attached to the loop's own context, the callback runs on the service thread.
            g_source_attach(quit, g_main_loop_get_context(loop_));
            g_source_unref(quit);
        }
        // Joined before the daemon is stopped, so serve drops its connection while the bus is
        // still there.
        if (service_.joinable()) service_.join();
        // daemon_ is -1 when fork failed, and kill(-1, ...) would signal every process this user
        // may signal.
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
    }

    bool ready() const { return ready_; }
    const std::string& address() const { return address_; }
    std::vector<std::string> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    void serve(std::promise<bool>& owned) {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls to the context that was thread-default when the object was
        // registered, so the push has to come before the registration.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        static const char* xml =
            "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
            "<arg type='as' name='URIs' direction='in'/><arg type='s' name='StartupId' direction='in'/>"
            "</method></interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable{&FakeFileManagerBus::on_call, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so whoever finds the name also
        // finds the object.
        bool ok = bus && g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0],
                                                           &vtable, this, nullptr, nullptr) > 0;
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                nullptr, nullptr);
            ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        // Reported before the loop starts: the loop ends only on the destructor's request, so a
        // later report would leave the constructor waiting forever.
        owned.set_value(ok);
        if (ok) g_main_loop_run(loop_);
        g_dbus_node_info_unref(info);
        if (bus) g_object_unref(bus);
        g_main_context_pop_thread_default(context);
        g_main_loop_unref(loop_);
        g_main_context_unref(context);
    }

    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self_pointer) {
        auto* self = static_cast<FakeFileManagerBus*>(self_pointer);
        GVariantIter* uris = nullptr;
        const char* startup = nullptr;
        // "as" allocates an iterator that is freed below, while "&s" only borrows a pointer into
        // parameters.
        g_variant_get(parameters, "(as&s)", &uris, &startup);
        {
            std::lock_guard lock(self->mutex_);
            const char* uri = nullptr;
            while (g_variant_iter_next(uris, "&s", &uri)) self->shown_.push_back(std::string(method) + " " + uri);
        }
        g_variant_iter_free(uris);
        // A null value answers with an empty tuple, which fits a method without output arguments.
        // Without an answer the caller would wait for its timeout.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    std::string address_;
    pid_t daemon_ = -1;
    bool ready_ = false;
    std::thread service_;
    GMainLoop* loop_ = nullptr;
    // Guards shown_, which the service thread fills and the test thread copies.
    std::mutex mutex_;
    std::vector<std::string> shown_;
};

using FileManager = testing::DesktopTest;

TEST_F(FileManager, AFileManagerOnTheSessionBusShowsTheItemSelected) {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    FakeFileManagerBus bus(root);
    ASSERT_TRUE(bus.ready());
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // Put in place so that a fallback to the default handler would be recorded.
    add_fake_program("xdg-open");
    // The spaces make the URI differ from the plain path: "my repo" must arrive as "my%20repo".
    auto item = root / "my repo" / "src" / "main file.cpp";

    ASSERT_TRUE(show_item_in_file_manager(item.string()).started());
    gchar* uri = g_filename_to_uri(item.c_str(), nullptr, nullptr);
    EXPECT_EQ(bus.shown(), std::vector<std::string>{std::string("ShowItems ") + uri});
    g_free(uri);
    EXPECT_FALSE(was_called("xdg-open"));
}

TEST_F(FileManager, WithoutABusTheDefaultHandlerOpensTheFolder) {
    add_fake_program("xdg-open");
    std::filesystem::create_directories(root / "repo");
    ASSERT_TRUE(show_item_in_file_manager((root / "repo" / "a.txt").string()).started());
    // Starting the program does not wait for it, so its call is awaited. Only the folder exists
    // here, a.txt does not.
    auto call = wait_for_call("xdg-open");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{(root / "repo").string()});
}

}  // namespace
}  // namespace quorvane::platform
