/*
 * Checks signature verification and key reading against signatures and key pairs made afresh for
 * each test. Signed owns the folder, the keys and the package; the tests sign the file at its path
 * and verify the same bytes from memory, so the two must stay equal. The refusal tests change one
 * thing at a time and compare the error text, which shows which check refused.
 */
#include "framework/updater/minisign.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <vector>

#include "framework/update_test_env.hpp"

using namespace quorvane::framework::updater;
using namespace quorvane::tests;

namespace {

// Members are built in the order written: the folder has to exist before keys and path are made in
// it, and it is destroyed last.
struct Signed {
    TempFolder folder;
    MinisignKeyPair keys = make_minisign_keys(folder, "release");
    MinisignKeyPair other_keys = make_minisign_keys(folder, "other");
    // The literal is split after \x7f because E is a hex digit and would be read into the escape.
    // The explicit length carries the bytes past the NUL; without it the string would end after 19
    // bytes.
    std::string package = std::string("\x7f" "ELF update package\0 with a NUL", 30);
    std::string path = folder.file("quorvane-0.2.0");
    Signed() { write_text_file(path, package); }
};

// EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed read
// the caller gets a default key, and the failure is already on record.
MinisignPublicKey key_of(const MinisignKeyPair& keys) {
    std::string error;
    auto key = read_minisign_public_key(keys.setting(), error);
    EXPECT_TRUE(key) << error;
    return key.value_or(MinisignPublicKey{});
}

std::string decode(const std::string& base64) {
    // Base64 turns four characters into at most three bytes, so a buffer as long as the input is
    // enough; length then cuts it to what was decoded.
    std::vector<unsigned char> bytes(base64.size());
    size_t length = 0;
    sodium_base642bin(bytes.data(), bytes.size(), base64.data(), base64.size(), nullptr, &length, nullptr,
                      sodium_base64_VARIANT_ORIGINAL);
    return std::string(bytes.begin(), bytes.begin() + static_cast<long>(length));
}

}  // namespace

TEST(Minisign, VerifiesBothSignatureFormsAndReturnsTheTrustedComment) {
    Signed s;
    for (bool legacy : {false, true}) {
        auto signature = minisign_signature(s.keys, s.path, "version:0.2.0 file:quorvane-0.2.0", legacy);
        auto verdict = verify_minisign(s.package, signature, key_of(s.keys));
        EXPECT_TRUE(verdict.ok) << (legacy ? "legacy: " : "prehashed: ") << verdict.error;
        EXPECT_EQ(verdict.trusted_comment, "version:0.2.0 file:quorvane-0.2.0");
        // The signature file's text itself is accepted as well as its base64.
        EXPECT_TRUE(verify_minisign(s.package, decode(signature), key_of(s.keys)).ok);
    }
}

TEST(Minisign, RefusesATamperedPackageAnotherKeyOrAnAlteredComment) {
    Signed s;
    for (bool legacy : {false, true}) {
        const auto signature = minisign_signature(s.keys, s.path, "version:0.2.0 file:quorvane-0.2.0", legacy);
        std::string tampered = s.package;
        // Flips one bit and keeps the length: byte 5 is the u of "update" and becomes t. The next
        // case does the opposite, keeping every byte and adding one.
        tampered[5] ^= 1;
        EXPECT_EQ(verify_minisign(tampered, signature, key_of(s.keys)).error,
                  "The update's signature does not match the download");
        EXPECT_EQ(verify_minisign(s.package + "x", signature, key_of(s.keys)).error,
                  "The update's signature does not match the download");
        EXPECT_EQ(verify_minisign(s.package, signature, key_of(s.other_keys)).error,
                  "The update was signed with another key");

        // Another key that claims the right key id still fails on the signature itself.
        MinisignPublicKey impostor = key_of(s.other_keys);
        impostor.key_id = key_of(s.keys).key_id;
        EXPECT_FALSE(verify_minisign(s.package, signature, impostor).ok);

        std::string text = decode(signature);
        auto at = text.find("version:0.2.0");
        // Only the comment changes, so the signature over the package still holds and the refusal
        // has to come from the check of the comment.
        text.replace(at, 13, "version:0.9.0");
        EXPECT_EQ(verify_minisign(s.package, text, key_of(s.keys)).error,
                  "The update signature's trusted comment was altered");
    }
    EXPECT_EQ(verify_minisign(s.package, "bm90IGEgc2lnbmF0dXJl", key_of(s.keys)).error,
              "The update signature is not a minisign signature");
}

TEST(Minisign, ReadsTheKeySettingAndRefusesOthers) {
    Signed s;
    std::string error;
    const std::string file = read_text_file(s.keys.public_key_file);
    EXPECT_EQ(decode(s.keys.setting()), file);
    auto from_setting = read_minisign_public_key(s.keys.setting(), error);
    const std::string key_line = file.substr(file.find('\n') + 1);
    auto from_line = read_minisign_public_key(key_line, error);
    // Both results are dereferenced below, so the test must stop here if either is empty.
    ASSERT_TRUE(from_setting && from_line);
    EXPECT_EQ(from_setting->key, from_line->key);
    // minisign names the key id in the comment without leading zeros, so the file's length
    // varies with the id: every width reads the same key, and the full width makes the
    // documented 152 characters.
    for (int digits = 16; digits >= 1; --digits) {
        const std::string comment = "untrusted comment: minisign public key " + std::string(static_cast<size_t>(digits), 'A');
        // With 16 digits the comment line is 55 characters; with its newline and the 56-character
        // key that makes 112 bytes, or 113 with a closing newline. Either takes 38 base64 groups
        // of four, which is 152.
        const std::string setting = to_base64(comment + "\n" + key_line);
        auto read = read_minisign_public_key(setting, error);
        ASSERT_TRUE(read) << digits << " digits: " << error;
        EXPECT_EQ(read->key, from_setting->key) << digits << " digits";
        // The comment names an id made of As, so equal ids show that the id is taken from the key
        // line and not from the comment.
        EXPECT_EQ(read->key_id, from_setting->key_id) << digits << " digits";
        if (digits == 16) {
            EXPECT_EQ(setting.size(), 152u);
        }
    }
    for (const char* bad : {"", "not a key", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldR"})
        EXPECT_FALSE(read_minisign_public_key(bad, error)) << bad;
    EXPECT_EQ(error, "The update signing key is not a minisign public key");
}
