#include "commands/secrets/api_keys.hpp"

#include "commands/command_failure.hpp"
#include "commands/secrets/key_destinations.hpp"
#include "git/text.hpp"
#include "platform/credential_store.hpp"

namespace quorvane::commands {
namespace {

constexpr const char* service_name = "Quorvane";

// The credential entry's account: the provider id trimmed, once the store is reachable.
std::string provider_credential_entry(const std::string& provider) {
    std::string account(git::trim(git::decode_utf8_lossy(provider)));
    if (account.empty()) throw CommandFailure("Provider id must not be empty");
    if (auto unavailable = platform::open_credential_store())
        throw CommandFailure("OS keychain unavailable: " + *unavailable);
    return account;
}

// Puts the entry back as it was before a store that failed. The keyring takes
// the calls of one connection in order, so this lands after a store that was
// cut off by the time limit but still goes through.
void restore_entry(const std::string& account, const platform::CredentialRead& before) {
    if (before.kind == platform::CredentialRead::Kind::found) platform::write_credential(service_name, account, before.secret);
    else platform::delete_credential(service_name, account);
}

}  // namespace

void set_api_key(std::string provider, std::string key, std::optional<std::string> host) {
    if (git::trim(git::decode_utf8_lossy(key)).empty()) throw CommandFailure("API key must not be empty");
    if (key.size() > longest_api_key)
        throw CommandFailure("API key is too long: at most " + std::to_string(longest_api_key) + " bytes");
    const std::string account = provider_credential_entry(provider);
    // What the entry held, so that a failed store can be undone; a keyring that
    // cannot say is not written to.
    auto before = platform::read_credential(service_name, account);
    if (before.kind == platform::CredentialRead::Kind::error)
        throw CommandFailure("Failed to store key in OS keychain: " + before.error);
    if (auto error = platform::write_credential(service_name, account, key)) {
        restore_entry(account, before);
        throw CommandFailure("Failed to store key in OS keychain: " + *error);
    }
    auto stored = platform::read_credential(service_name, account);
    std::string failure;
    if (stored.kind == platform::CredentialRead::Kind::error) failure = "Stored key could not be verified: " + stored.error;
    else if (stored.kind == platform::CredentialRead::Kind::no_entry)
        failure = "Stored key could not be verified: the entry was not found";
    else if (stored.secret != key) failure = "Keychain verification failed: stored value does not match";
    if (failure.empty()) {
        note_stored_key(account, key, host);
        return;
    }
    restore_entry(account, before);
    throw CommandFailure(failure);
}

std::optional<std::string> get_api_key(std::string provider) {
    const std::string account = provider_credential_entry(provider);
    auto stored = platform::read_credential(service_name, account);
    switch (stored.kind) {
        case platform::CredentialRead::Kind::found:
            note_handed_key(account, stored.secret);
            return std::move(stored.secret);
        case platform::CredentialRead::Kind::no_entry: return std::nullopt;
        case platform::CredentialRead::Kind::error: break;
    }
    throw CommandFailure("Failed to read key from OS keychain: " + stored.error);
}

bool has_api_key(std::string provider) {
    const std::string account = provider_credential_entry(provider);
    auto stored = platform::read_credential(service_name, account);
    if (stored.kind == platform::CredentialRead::Kind::error)
        throw CommandFailure("Failed to check key in OS keychain: " + stored.error);
    return stored.kind == platform::CredentialRead::Kind::found;
}

void delete_api_key(std::string provider) {
    const std::string account = provider_credential_entry(provider);
    if (auto error = platform::delete_credential(service_name, account))
        throw CommandFailure("Failed to delete key from OS keychain: " + *error);
    forget_key(account);
}

}  // namespace quorvane::commands
