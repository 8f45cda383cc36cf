#include "platform/credential_store.hpp"

#include <libsecret/secret.h>

namespace quorvane::platform {
namespace {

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

std::string take_error(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

CredentialOutcome open_credential_store() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) return take_error(error);
    g_object_unref(service);
    return std::nullopt;
}

CredentialRead read_credential(const std::string& service, const std::string& account) {
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(credential_schema(), nullptr, &error, "service", service.c_str(),
                                                "account", account.c_str(), nullptr);
    if (error) return {CredentialRead::Kind::error, {}, take_error(error)};
    if (!secret) return {CredentialRead::Kind::no_entry, {}, {}};
    CredentialRead read{CredentialRead::Kind::found, secret, {}};
    secret_password_free(secret);
    return read;
}

CredentialOutcome write_credential(const std::string& service, const std::string& account, const std::string& secret) {
    GError* error = nullptr;
    const std::string label = service + " (" + account + ")";
    gboolean stored = secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 secret.c_str(), nullptr, &error, "service", service.c_str(),
                                                 "account", account.c_str(), nullptr);
    if (!stored || error) return take_error(error);
    return std::nullopt;
}

CredentialOutcome delete_credential(const std::string& service, const std::string& account) {
    GError* error = nullptr;
    secret_password_clear_sync(credential_schema(), nullptr, &error, "service", service.c_str(), "account",
                               account.c_str(), nullptr);
    if (error) return take_error(error);
    return std::nullopt;
}

}  // namespace quorvane::platform
