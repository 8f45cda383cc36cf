/*
 * Checks minisign signatures with libsodium, over bytes in memory or over an open file. A setting
 * is first unwrapped to the text of a key or signature file, then split into lines and decoded.
 * verify_minisign and verify_minisign_file differ only in how they reach the signed bytes: each
 * packs two callbacks into a SignedBytes and hands it to verify_signed, which calls the one that
 * fits the signature's algorithm. The signature over the data is checked first, then the global
 * signature over the trusted comment, and that comment is returned only when both hold.
 */
#include "framework/updater/minisign.hpp"

#include <sodium.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace quorvane::framework::updater {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment:";
constexpr std::string_view trusted_prefix = "trusted comment: ";

// The buffer is sized above the largest possible result: 56 characters give room for 45 bytes, of
// which a 42-byte key uses 42. Whitespace is skipped, and since no end pointer is passed, sodium
// fails on text it cannot consume to the end, which comes back as none.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The lines are views into `text`, so the caller must keep that string alive while using them.
// "a\r\nb\n" gives "a" and "b": a closing newline adds no empty line, but a blank line in the
// middle is kept and counts as a position.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A setting holds the file's text base64-encoded; a text that already reads as
// the file (it starts with the untrusted comment) is taken as it is.
std::string file_text(std::string_view setting) {
    if (setting.starts_with(untrusted_prefix)) return std::string(setting);
    // A bare key line is valid base64 too, but its bytes do not start with the comment prefix, so
    // it falls through and is returned as given.
    if (auto decoded = from_base64(setting)) {
        std::string text(decoded->begin(), decoded->end());
        if (text.starts_with(untrusted_prefix)) return text;
    }
    return std::string(setting);
}

// What a whole-bytes check answers when the bytes could not be read.
constexpr int unreadable = 2;

// The static runs sodium_init once, even with several threads arriving together. It answers 1 when
// the library was already set up, hence the test for not negative.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::optional<MinisignPublicKey> read_minisign_public_key(std::string_view setting, std::string& error) {
    std::string text = file_text(setting);
    std::string_view encoded;
    for (auto line : lines_of(text))
        if (!line.empty() && !line.starts_with(untrusted_prefix)) {
            encoded = line;
            break;
        }
    auto bytes = from_base64(encoded);
    // The 42 bytes are a 2-byte algorithm, an 8-byte key id and the 32-byte key, which is where
    // offsets 2 and 10 below come from. The size test must precede the reads of the first two
    // bytes.
    if (encoded.empty() || !bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
        error = "The update signing key is not a minisign public key";
        return std::nullopt;
    }
    MinisignPublicKey key;
    std::memcpy(key.key_id.data(), bytes->data() + 2, 8);
    std::memcpy(key.key.data(), bytes->data() + 10, 32);
    return key;
}

namespace {

// How the signed bytes are read: whole (the legacy form signs them as they are),
// or through a BLAKE2b-512 hash state fed piece by piece (the prehashed form).
struct SignedBytes {
    // Answers 0 for a match, `unreadable` when the bytes could not be had, and another value for a
    // mismatch. Sodium reports a mismatch as -1, so the two failures stay apart.
    std::function<int(const unsigned char* sig, const MinisignPublicKey& key)> verify_whole;
    std::function<bool(crypto_generichash_state& state)> feed_hash;
};

MinisignVerdict verify_signed(const SignedBytes& bytes, std::string_view signature, const MinisignPublicKey& key) {
    if (!sodium_ready()) return {false, {}, "The signature could not be checked"};
    std::string text = file_text(signature);
    auto lines = lines_of(text);
    // untrusted comment, signature, trusted comment, global signature
    if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
        return {false, {}, "The update signature is not a minisign signature"};
    auto signature_bytes = from_base64(lines[1]);
    auto global = from_base64(lines[3]);
    if (!signature_bytes || signature_bytes->size() != 74 || !global || global->size() != 64)
        return {false, {}, "The update signature is not a minisign signature"};
    // Of the 74 bytes, 2 name the algorithm, 8 are the key id and the last 64 are the signature
    // itself.
    const std::uint8_t* algorithm = signature_bytes->data();
    const std::uint8_t* key_id = algorithm + 2;
    const std::uint8_t* sig = algorithm + 10;
    const bool prehashed = algorithm[0] == 'E' && algorithm[1] == 'D';
    const bool legacy = algorithm[0] == 'E' && algorithm[1] == 'd';
    if (!prehashed && !legacy) return {false, {}, "The update signature uses an unknown algorithm"};
    // The id only gives a clearer message for a wrong key; the proof is the signature check below,
    // made with the key itself.
    if (std::memcmp(key_id, key.key_id.data(), 8) != 0)
        return {false, {}, "The update was signed with another key"};

    int verified;
    if (prehashed) {
        std::uint8_t hash[crypto_generichash_BYTES_MAX];
        crypto_generichash_state state;
        // The length given here is part of the BLAKE2b parameters, so it must equal the one given
        // to final: 64 bytes, the 512-bit hash.
        crypto_generichash_init(&state, nullptr, 0, sizeof hash);
        if (!bytes.feed_hash(state)) return {false, {}, "The downloaded update could not be read"};
        crypto_generichash_final(&state, hash, sizeof hash);
        verified = crypto_sign_verify_detached(sig, hash, sizeof hash, key.key.data());
    } else {
        verified = bytes.verify_whole(sig, key);
        if (verified == unreadable) return {false, {}, "The downloaded update could not be read"};
    }
    if (verified != 0) return {false, {}, "The update's signature does not match the download"};

    std::string trusted(lines[2].substr(trusted_prefix.size()));
    // The global signature covers the 64 signature bytes followed by the comment without its
    // prefix, so a comment of 20 characters makes 84 signed bytes. Including the prefix or the
    // line end would fail a genuine signature.
    std::vector<std::uint8_t> signed_comment(sig, sig + 64);
    signed_comment.insert(signed_comment.end(), trusted.begin(), trusted.end());
    if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(), key.key.data()) != 0)
        return {false, {}, "The update signature's trusted comment was altered"};
    return {true, std::move(trusted), {}};
}

int verify_detached(const unsigned char* sig, std::string_view data, const MinisignPublicKey& key) {
    return crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                       key.key.data());
}

}  // namespace

MinisignVerdict verify_minisign(std::string_view data, std::string_view signature, const MinisignPublicKey& key) {
    SignedBytes bytes{
        [data](const unsigned char* sig, const MinisignPublicKey& key) { return verify_detached(sig, data, key); },
        [data](crypto_generichash_state& state) {
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
            return true;
        }};
    return verify_signed(bytes, signature, key);
}

MinisignVerdict verify_minisign_file(int fd, std::string_view signature, const MinisignPublicKey& key) {
    SignedBytes bytes{
        // The legacy form needs the bytes at once: the file is mapped, not copied.
        [fd](const unsigned char* sig, const MinisignPublicKey& key) {
            struct stat info {};
            if (::fstat(fd, &info) != 0) return unreadable;
            // mmap refuses a length of zero, so an empty file is checked as empty data instead of
            // being reported unreadable.
            if (info.st_size == 0) return verify_detached(sig, {}, key);
            void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped == MAP_FAILED) return unreadable;
            int verified = verify_detached(
                sig, std::string_view(static_cast<const char*>(mapped), static_cast<std::size_t>(info.st_size)), key);
            ::munmap(mapped, static_cast<std::size_t>(info.st_size));
            return verified;
        },
        [fd](crypto_generichash_state& state) {
            std::vector<unsigned char> buffer(1 << 20);
            for (off_t at = 0;;) {
                // pread takes its own offset, so hashing starts at byte 0 wherever the descriptor
                // stands and leaves its position alone. A short read only advances `at` by what
                // came, and an interrupted one is repeated at the same offset.
                ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return false;
                if (got == 0) return true;
                crypto_generichash_update(&state, buffer.data(), static_cast<std::size_t>(got));
                at += got;
            }
        }};
    return verify_signed(bytes, signature, key);
}

}  // namespace quorvane::framework::updater
