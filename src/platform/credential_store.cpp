#include "platform/credential_store.hpp"

#include <libsecret/secret.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/wait_limit.hpp"

namespace quorvane::platform {
namespace {

// A keyring that does not answer (a locked one waiting for a prompt nobody can
// see, a hung daemon) must not hold a command for ever.
constexpr WaitLimit keyring_call_limit{std::chrono::seconds(5)};
// Creating the default collection may ask the user for the new keyring's
// password, which takes longer than a plain call.
constexpr WaitLimit collection_prompt_limit{std::chrono::seconds(60)};

// Entries are found by these two attributes; the schema name keeps them apart
// from other programs' entries.
const SecretSchema* credential_schema() {
    static const SecretSchema schema = {
        "com.quorvane.app.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A cancellable that is cancelled once the limit has passed, unless the call
// using it finished first.
class CallLimit {
public:
    explicit CallLimit(WaitLimit limit)
        : limit_(limit.stretched()), cancellable_(g_cancellable_new()), watcher_([this] { watch(); }) {}
    ~CallLimit() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        watcher_.join();
        g_object_unref(cancellable_);
    }
    CallLimit(const CallLimit&) = delete;
    CallLimit& operator=(const CallLimit&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

    // The error text of a finished call: a call cut off by the limit says so.
    std::string error_text(GError* error) const {
        std::string text = error && error->message ? error->message : "unknown error";
        if (error) g_error_free(error);
        if (timed_out_) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(limit_.count()) / 1000.0);
            return "the keyring did not answer within " + std::string(seconds) + " seconds";
        }
        return text;
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, limit_, [this] { return finished_; })) return;
        timed_out_ = true;
        g_cancellable_cancel(cancellable_);
    }

    std::chrono::milliseconds limit_;
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    std::atomic<bool> timed_out_{false};
    std::thread watcher_;
};

// The keyring has no collection behind its "default" alias (a fresh account
// whose login keyring was never made).
bool is_missing_collection(const GError* error) {
    if (!error) return false;
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT) return true;
    if (error->domain == G_DBUS_ERROR && error->code == G_DBUS_ERROR_UNKNOWN_OBJECT) return true;
    // gnome-keyring answers a call on a collection it does not have as an
    // unknown method of an object that "does not exist at path .../collection/...".
    if (error->domain == G_DBUS_ERROR && error->code == G_DBUS_ERROR_UNKNOWN_METHOD && error->message &&
        std::string_view(error->message).find("/collection/") != std::string_view::npos)
        return true;
    gchar* remote = g_dbus_error_get_remote_error(error);
    bool unknown = remote && std::string(remote) == "org.freedesktop.DBus.Error.UnknownObject";
    g_free(remote);
    return unknown;
}

gboolean store_in_default(const std::string& label, const std::string& service, const std::string& account,
                          const std::string& secret, GCancellable* cancellable, GError** error) {
    return secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                      cancellable, error, "service", service.c_str(), "account", account.c_str(),
                                      nullptr);
}

// Makes the default collection through the Secret Service, as a desktop's own
// keyring tools do; the service may ask the user for its password.
CredentialOutcome create_default_collection() {
    CallLimit limit(collection_prompt_limit);
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, limit.cancellable(), &error);
    if (!service) return limit.error_text(error);
    SecretCollection* collection = secret_collection_create_sync(service, "Login", SECRET_COLLECTION_DEFAULT,
                                                                 SECRET_COLLECTION_CREATE_NONE, limit.cancellable(),
                                                                 &error);
    g_object_unref(service);
    if (!collection) return limit.error_text(error);
    g_object_unref(collection);
    return std::nullopt;
}

}  // namespace

CredentialOutcome open_credential_store() {
    CallLimit limit(keyring_call_limit);
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, limit.cancellable(), &error);
    if (!service) return limit.error_text(error);
    g_object_unref(service);
    return std::nullopt;
}

CredentialRead read_credential(const std::string& service, const std::string& account) {
    CallLimit limit(keyring_call_limit);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(credential_schema(), limit.cancellable(), &error, "service",
                                                service.c_str(), "account", account.c_str(), nullptr);
    if (error) return {CredentialRead::Kind::error, {}, limit.error_text(error)};
    if (!secret) return {CredentialRead::Kind::no_entry, {}, {}};
    CredentialRead read{CredentialRead::Kind::found, secret, {}};
    secret_password_free(secret);
    return read;
}

CredentialOutcome write_credential(const std::string& service, const std::string& account, const std::string& secret) {
    const std::string label = service + " (" + account + ")";
    GError* error = nullptr;
    {
        CallLimit limit(keyring_call_limit);
        if (store_in_default(label, service, account, secret, limit.cancellable(), &error)) return std::nullopt;
        if (!is_missing_collection(error)) return limit.error_text(error);
        g_clear_error(&error);
    }
    if (auto failed = create_default_collection())
        return "the keyring has no default collection and none could be created (" + *failed + ")";
    CallLimit limit(keyring_call_limit);
    if (store_in_default(label, service, account, secret, limit.cancellable(), &error)) return std::nullopt;
    return limit.error_text(error);
}

CredentialOutcome delete_credential(const std::string& service, const std::string& account) {
    CallLimit limit(keyring_call_limit);
    GError* error = nullptr;
    secret_password_clear_sync(credential_schema(), limit.cancellable(), &error, "service", service.c_str(), "account",
                               account.c_str(), nullptr);
    if (error) return limit.error_text(error);
    return std::nullopt;
}

}  // namespace quorvane::platform
