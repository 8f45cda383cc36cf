/*
 * Builds serialised localised texts byte by byte and checks the string that read_ftext returns or
 * the message of the ParseError it throws. TextBytes appends the pieces in stream order, then
 * read_text or text_error parses them against the small name table of ContextFixture. The later
 * tests probe limits: argument count, nesting depth and the size of the formatted result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "uasset/properties.hpp"
#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;
using testing::ContextFixture;

// Localised texts written the way the engine stores them.
struct TextBytes : Bytes {
    TextBytes& base(const std::string& source) {
        i32(0x10);
        u8(0);
        fstring("NS");
        fstring("K");
        fstring(source);
        return *this;
    }
    // The pattern is itself a complete text, with its own header, and this is what makes nesting
    // possible. Exactly `count` arguments must be appended afterwards.
    TextBytes& format(std::uint8_t history, const std::string& pattern, std::int32_t count) {
        i32(0);
        u8(history);
        base(pattern);
        i32(count);
        return *this;
    }
    // Ordered arguments (history 2) carry no name, so an empty name writes nothing, not even an
    // empty string.
    TextBytes& text_argument(const std::string& name, const std::string& source) {
        if (!name.empty()) fstring(name);
        u8(4);
        base(source);
        return *this;
    }
};

std::string read_text(const Bytes& bytes, std::int64_t size = -1, FormatVersions v = {-7, 522, 0}) {
    ContextFixture f(v);
    auto r = testing::reader_of(bytes);
    return read_ftext(r, f.context, size, 0);
}

// A parse that succeeds yields "no error", so a missing exception shows up as a failed comparison.
std::string text_error(const Bytes& bytes, std::int64_t size = -1) {
    try {
        read_text(bytes, size);
    } catch (const ParseError& e) {
        return e.what();
    }
    return "no error";
}

TEST(LocalisedText, HistoriesShowAsStableTexts) {
    TextBytes base;
    base.base("Hello");
    EXPECT_EQ(read_text(base), "\"Hello\"");

    TextBytes named;
    named.format(1, "Hi {Name}", 1).text_argument("Name", "Bob");
    EXPECT_EQ(read_text(named), "\"Hi Bob\"");

    TextBytes ordered;
    ordered.format(2, "{0} of {1}", 2);
    ordered.u8(0).i64(3).u8(1).u64(7);
    EXPECT_EQ(read_text(ordered), "\"3 of 7\"");

    TextBytes unused;
    unused.format(3, "{A} and {B}", 2).text_argument("C", "x");
    // An argument without a placeholder (C) is dropped, and a placeholder without an argument
    // ({B}) stays as written.
    unused.fstring("A").u8(5).u8(1);
    EXPECT_EQ(read_text(unused), "\"<gender> and {B}\"");

    TextBytes floats;
    floats.format(2, "{0}/{1}", 2);
    floats.u8(2).f32(0.1f).u8(3).f64(-2.5);
    EXPECT_EQ(read_text(floats), "\"0.1/-2.5\"");

    TextBytes table;
    // Name index 1 with number 0 resolves to "Foo" in the fixture's table.
    table.i32(0).u8(11).i32(1).i32(0).fstring("Greeting");
    EXPECT_EQ(read_text(table), "<stringtable Foo:Greeting>");
}

TEST(LocalisedText, NoneHistoryReadsItsFlagByVersionOrSize) {
    TextBytes sized5;
    sized5.i32(0).u8(255).i32(1).fstring("would be read");  // 5-byte value: nothing more is read
    EXPECT_EQ(read_text(sized5, 5), "<empty text>");
    TextBytes sized13;
    // 4 + 1 + 4 + 4 = 13 bytes, so here the flag is present and its zero means no string.
    sized13.i32(0).u8(255).i32(0).fill(4);
    EXPECT_EQ(read_text(sized13, 13), "<empty text>");
    TextBytes flagged;
    flagged.i32(0).u8(255).i32(1).fstring("Culture");
    EXPECT_EQ(read_text(flagged), "\"Culture\"");
    TextBytes old;
    old.i32(0).u8(255).i32(1);
    EXPECT_EQ(read_text(old, -1, {-7, 507, 0}), "<empty text>");
}

TEST(LocalisedText, Failures) {
    TextBytes transform;
    transform.i32(0).u8(10);
    EXPECT_EQ(text_error(transform), "FText history type 10 not decoded");
    TextBytes high;
    // The history byte is signed: 254 reads as -2, and 255 is the -1 used for texts without a
    // history.
    high.i32(0).u8(254);
    EXPECT_EQ(text_error(high), "FText history type -2 not decoded");
    TextBytes many;
    // No arguments follow, so the count has to be rejected before the first is read.
    many.format(2, "x", 65);
    EXPECT_EQ(text_error(many), "implausible FText argument count 65");
    TextBytes most;
    most.format(2, "{63}", 64);
    for (int i = 0; i < 64; ++i) most.u8(0).i64(i);
    EXPECT_EQ(read_text(most), "\"63\"");
    TextBytes argtype;
    argtype.format(2, "x", 1).u8(9);
    EXPECT_EQ(text_error(argtype), "unknown FText format argument type 9");
}

TEST(LocalisedText, NestingStopsAtSevenLevels) {
    auto nested = [](int levels) {
        TextBytes t;
        for (int i = 0; i < levels; ++i) t.i32(0).u8(2);  // each pattern is the next text
        t.base("core");
        // Closes each level with an argument count of zero, innermost first. Six levels plus the
        // core make seven texts, the deepest accepted.
        for (int i = 0; i < levels; ++i) t.i32(0);
        return t;
    };
    EXPECT_EQ(read_text(nested(6)), "\"core\"");
    EXPECT_EQ(text_error(nested(7)), "FText nesting too deep");
}

// Each level repeats its argument 64 times; without a limit six levels would make a
// text of 8 * 64^6 bytes from a few hundred bytes of file.
TEST(LocalisedText, FormattedTextIsCapped) {
    std::string pattern;
    for (int i = 0; i < 64; ++i) pattern += "{0}";
    std::function<void(TextBytes&, int)> level = [&](TextBytes& t, int k) {
        if (k == 0) {
            t.base("abcdefgh");
            return;
        }
        t.format(2, pattern, 1);
        t.u8(4);
        // The argument is stored once per level, while the pattern repeats it 64 times.
        level(t, k - 1);
    };
    TextBytes t;
    level(t, 6);
    std::string text;
    ASSERT_NO_THROW(text = read_text(t));
    // The extra 8 bytes leave room for two quotes and the three-byte ellipsis that marks the cut.
    EXPECT_LE(text.size(), max_formatted_text_bytes + 8);
    EXPECT_TRUE(text.starts_with("\"abcdefghabcdefgh"));
    EXPECT_TRUE(text.ends_with("\xE2\x80\xA6\""));
}

}  // namespace
}  // namespace quorvane::uasset
