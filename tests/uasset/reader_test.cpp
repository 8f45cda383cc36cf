/*
 * Tests the primitive reads that package parsing is built on, together with the float formatting
 * and the hash. Each test lays out a few bytes by hand, reads them and compares the value or the
 * exact error text. Several also check the position afterwards, because a failed read must leave
 * it where it was.
 */
#include "uasset/reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;

TEST(PackageReader, ShortReadNamesOffsetAndNeedAndKeepsPosition) {
    std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7};
    PackageReader r(data);
    r.read_i32();
    try {
        // Only three of the seven bytes are left. The message reports the full four bytes wanted,
        // not the one that is missing.
        r.read_i32();
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_STREQ(e.what(), "unexpected end of file at offset 4 (need 4 bytes)");
    }
    EXPECT_EQ(r.position(), 4u);
    // Starting at 100 in seven bytes must give zero available bytes; a plain unsigned subtraction
    // would wrap to a huge number and let reads through.
    PackageReader past(data.data(), data.size(), 100);
    EXPECT_EQ(past.available(), 0u);
    EXPECT_THROW(past.read_u8(), ParseError);
}

TEST(PackageReader, FNames) {
    std::vector<std::string> names{"Foo", "Bar"};
    struct Case {
        std::int32_t index, number;
        // A leading "!" marks an expected error text. Number 3 shows as suffix 2, while 0 and
        // negative numbers give no suffix.
        std::string expected;
    } cases[] = {{0, 3, "Foo_2"}, {0, 0, "Foo"}, {1, -5, "Bar"},
                 {-1, 0, "!negative FName index -1"}, {2, 0, "!FName index 2 out of range (table has 2)"}};
    for (const auto& c : cases) {
        Bytes b;
        b.i32(c.index).i32(c.number);
        auto r = testing::reader_of(b);
        if (c.expected.starts_with("!")) {
            try {
                r.read_fname(names);
                ADD_FAILURE() << c.expected;
            } catch (const ParseError& e) {
                EXPECT_EQ(e.what(), c.expected.substr(1));
                // The index was readable, yet rejecting it puts the position back before the whole
                // name.
                EXPECT_EQ(r.position(), 0u);
            }
        } else {
            EXPECT_EQ(r.read_fname(names), c.expected);
            EXPECT_EQ(r.position(), 8u);
        }
    }
}

TEST(PackageReader, Strings) {
    Bytes one;
    // The length includes the terminator, so 1 means an empty string.
    one.i32(1).u8(0);
    EXPECT_EQ(testing::reader_of(one).read_fstring(), "");
    Bytes bad;
    bad.i32(4).u8('a').u8(0xFF).u8('b').u8(0x7E);  // the terminator is not checked
    // The invalid byte becomes U+FFFD. The literal is split because "b" would otherwise be taken
    // as another hex digit of the escape.
    EXPECT_EQ(testing::reader_of(bad).read_fstring(), "a\xEF\xBF\xBD" "b");
    Bytes wide;
    // A valid surrogate pair joins into one four-byte character, while the lone low surrogate
    // after it is replaced.
    wide.fstring16({'h', 0xD83D, 0xDE00, 0xDC00, 'i'});
    EXPECT_EQ(testing::reader_of(wide).read_fstring(), "h\xF0\x9F\x98\x80\xEF\xBF\xBDi");
    Bytes huge;
    huge.i32(1'000'001);
    try {
        testing::reader_of(huge).read_fstring();
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_STREQ(e.what(), "implausible string length 1000001 at offset 0");
    }
    Bytes negative;
    // This value cannot be negated in 32 bits, so the length must be checked without relying on
    // its absolute value.
    negative.i32(std::numeric_limits<std::int32_t>::min());
    try {
        testing::reader_of(negative).read_fstring();
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_STREQ(e.what(), "implausible string length -2147483648 at offset 0");
    }
    Bytes limit;
    // A negative length counts UTF-16 units of two bytes, hence the need for 2,000,000 bytes.
    limit.i32(-1'000'000);  // accepted, then runs out of bytes
    try {
        testing::reader_of(limit).read_fstring();
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_STREQ(e.what(), "unexpected end of file at offset 4 (need 2000000 bytes)");
    }
}

TEST(PackageReader, GuidIsBytesInFileOrder) {
    Bytes b;
    for (int i = 0; i < 15; ++i) b.u8(static_cast<std::uint8_t>(i));
    b.u8(0xAB);
    EXPECT_EQ(testing::reader_of(b).read_guid_hex(), "000102030405060708090a0b0c0d0eab");
}

TEST(PackageReader, FloatTexts) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"}, {2.0, "2"}, {static_cast<double>(0.1f), "0.1"}, {-0.0, "-0"}, {1e-7, "0"},
                 {100.0, "100"}, {std::numeric_limits<double>::infinity(), "inf"}, {-2.25, "-2.25"}};
    for (const auto& c : cases) EXPECT_EQ(format_float_trimmed(c.value), c.text) << c.value;
    EXPECT_EQ(format_float_trimmed(std::nan("")), "nan");
}

TEST(PackageReader, Fnv1a64) {
    // Empty input returns the FNV offset basis unchanged.
    EXPECT_EQ(fnv1a64({}), 0xcbf29ce484222325ull);
    const std::uint8_t a[] = {'a'};
    EXPECT_EQ(fnv1a64(a), 0xaf63dc4c8601ec8cull);
}

}  // namespace
}  // namespace quorvane::uasset
