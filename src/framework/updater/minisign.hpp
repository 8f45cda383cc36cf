#pragma once
// Minisign (Ed25519) public keys and signatures, in both the legacy form ("Ed",
// the file itself is signed) and the prehashed form ("ED", its BLAKE2b-512 hash is).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::framework::updater {

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

// The key from its setting: the base64 of the key file's text (an untrusted
// comment line, then the encoded key). The bare encoded-key line is accepted too.
std::optional<MinisignPublicKey> read_minisign_public_key(std::string_view setting, std::string& error);

struct MinisignVerdict {
    bool ok = false;
    std::string trusted_comment;  // only when ok
    std::string error;            // only when not ok
};

// Checks `data` against a signature given as the base64 of the signature file's
// text (or that text itself): the signature over the data, then the global
// signature that binds the trusted comment to it.
MinisignVerdict verify_minisign(std::string_view data, std::string_view signature, const MinisignPublicKey& key);

// The same check of the file open as `fd`, read from its start without holding
// it in memory (the legacy form maps it).
MinisignVerdict verify_minisign_file(int fd, std::string_view signature, const MinisignPublicKey& key);

}  // namespace quorvane::framework::updater
