#pragma once
// The operating system's credential store (the Secret Service over libsecret
// here): one secret per (service, account) pair. Secrets are passed through and
// never logged, copied into messages or written anywhere else. Every call is
// bounded in time: a keyring that does not answer gives a failure, not a wait.
#include <optional>
#include <string>
#include <variant>

namespace quorvane::platform {

// What a read found: the secret, no entry, or the store's error text.
struct CredentialRead {
    enum class Kind { found, no_entry, error };
    Kind kind = Kind::no_entry;
    std::string secret;  // set when found
    std::string error;   // set on error
};

// Empty on success, else the store's error text.
using CredentialOutcome = std::optional<std::string>;

// Whether the store can be reached at all; empty when it can, else the reason.
CredentialOutcome open_credential_store();

CredentialRead read_credential(const std::string& service, const std::string& account);
CredentialOutcome write_credential(const std::string& service, const std::string& account, const std::string& secret);
// A missing entry is a success.
CredentialOutcome delete_credential(const std::string& service, const std::string& account);

}  // namespace quorvane::platform
