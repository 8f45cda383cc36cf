// The arguments a reply is handed to the page with: they carry the reply's
// text byte for byte, and they are freed once read, so replies handed over
// one after another hold no more memory than one of them.
#include "framework/settle_arguments.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <random>
#include <string>

namespace quorvane::framework {
namespace {

// Reads the arguments as WebKit does: each entry, and the serialised whole.
struct Read {
    // Neither expected value can be -1: ids start at 0 and ok is sent as 0 or 1. An entry missing
    // from the arguments therefore fails the comparison.
    double id = -1;
    double ok = -1;
    std::string text;
};
Read read_as_webkit_does(GVariant* arguments) {
    Read read;
    GVariantIter entries;
    g_variant_iter_init(&entries, arguments);
    const char* key = nullptr;
    GVariant* value = nullptr;
    // g_variant_iter_loop releases the previous value on each turn and once more when it ends, so
    // leaving this loop early would leak the current one. The key is borrowed from the container.
    while (g_variant_iter_loop(&entries, "{&sv}", &key, &value)) {
        // The result is dropped on purpose: asking for the data makes GLib serialise the value,
        // which is part of the memory the second test measures.
        g_variant_get_data(value);
        const std::string name = key;
        if (name == "text") read.text = g_variant_get_string(value, nullptr);
        else if (name == "id") read.id = g_variant_get_double(value);
        else if (name == "ok") read.ok = g_variant_get_double(value);
    }
    g_variant_get_data(arguments);
    return read;
}

// Splits a code point into a lead byte and six-bit continuation bytes: U+00E9 gives 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9. Surrogates are not checked for, so callers must keep to valid
// ranges.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Valid UTF-8 of any kind a reply's JSON text holds: quotes, escapes, control
// characters but NUL, and characters of every encoded length.
std::string random_text(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> kind(0, 4);
    std::string text;
    // `length` is a lower bound. The last piece may overshoot it by up to 9 bytes, since the
    // escape sequence below is 10 bytes long; a length of 0 gives an empty text.
    while (text.size() < length) {
        switch (kind(random)) {
            case 0: append_utf8(text, std::uniform_int_distribution<char32_t>(1, 0x7F)(random)); break;
            case 1: text += "\"\\\\u00e9\\n"; break;
            case 2: append_utf8(text, std::uniform_int_distribution<char32_t>(0x80, 0x7FF)(random)); break;
            // Starts above the surrogates (0xD800 to 0xDFFF), which have no valid UTF-8 form.
            case 3: append_utf8(text, std::uniform_int_distribution<char32_t>(0xE000, 0xFFFD)(random)); break;
            default: append_utf8(text, std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(random)); break;
        }
    }
    return text;
}

std::size_t bytes_in_use() {
    const auto info = mallinfo2();
    // Large blocks such as a 1 MiB text are normally mapped separately and counted in hblkhd, not
    // in uordblks, so both are needed.
    return info.uordblks + info.hblkhd;
}

TEST(SettleArguments, CarryTheCallAndItsTextUnchanged) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(62);
    std::uniform_int_distribution<std::size_t> length(0, 70000);
    for (int round = 0; round < 200; ++round) {
        // About a quarter of the ids lie at or just below 2^53, up to which a double holds each
        // integer exactly, so the comparison with the cast id loses nothing.
        const std::uint64_t id = random() % 4 == 0 ? (std::uint64_t{1} << 53) - round : random() % 100000;
        const bool ok = random() % 2;
        const std::string text = round == 0 ? std::string() : random_text(random, length(random));
        const auto arguments = settle_arguments(id, ok, text);
        ASSERT_FALSE(g_variant_is_floating(arguments.get()));
        ASSERT_TRUE(g_variant_is_of_type(arguments.get(), G_VARIANT_TYPE("a{sv}")));
        const Read read = read_as_webkit_does(arguments.get());
        EXPECT_EQ(read.id, static_cast<double>(id));
        EXPECT_EQ(read.ok, ok ? 1 : 0);
        ASSERT_EQ(read.text, text) << "round " << round;
    }
}

TEST(SettleArguments, RepliesHandedOverOneAfterAnotherHoldAtMostOneOfThem) {
    constexpr std::size_t reply_bytes = 1u << 20;
    constexpr int replies = 64;
    const std::string text(reply_bytes, 'x');
    const std::size_t before = bytes_in_use();
    for (int i = 0; i < replies; ++i) {
        // The arguments go out of scope at the end of each turn. If each reply stayed allocated,
        // 64 MiB would remain after the loop, far above the 2 MiB allowed below.
        const auto arguments = settle_arguments(static_cast<std::uint64_t>(i), true, text);
        read_as_webkit_does(arguments.get());
    }
    const std::size_t after = bytes_in_use();
    EXPECT_LT(after, before + 2 * reply_bytes) << "held " << (after - before) << " bytes after " << replies << " replies";
}

}  // namespace
}  // namespace quorvane::framework
