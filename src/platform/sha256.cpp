/*
 * Hashes the bytes with libsodium in one call and spells out the digest.
 */
#include "platform/sha256.hpp"

#include <sodium.h>

namespace quorvane::platform {

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : digest) {
        // The high four bits come first, so the byte 0x3a becomes "3a".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

}  // namespace quorvane::platform
