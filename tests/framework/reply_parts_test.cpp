// Replies kept in parts: parts never cut a character, each is a JSON string,
// and a reply is let go once read, with its window, or when pushed out.
#include "framework/reply_parts.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

std::string token_of(const std::string& described) {
    return Json::parse(described)[std::string(kept_reply_key)]["token"].get<std::string>();
}

std::string joined(ReplyParts& parts, std::uint64_t window, const std::string& token, std::size_t count) {
    std::string whole;
    for (std::size_t i = 0; i < count; ++i) {
        auto piece = parts.part(window, token, i);
        if (!piece) return "missing part " + std::to_string(i);
        whole += Json::parse(*piece).get<std::string>();
    }
    return whole;
}

TEST(ReplyParts, PartsNeverBeginInsideACharacter) {
    struct Case {
        std::string text;
        std::size_t size;
    };
    const Case cases[] = {
        {"abcdefgh", 3},
        {"ééééé", 3},            // two-byte characters, cut in the middle
        {"a😀b😀c😀", 2},        // four-byte characters longer than a part
        {"\x80\x80\x80\x80", 2},  // stray continuation bytes are cut where they are
        {"x", 10},
    };
    for (const auto& c : cases) {
        const auto starts = part_starts(c.text, c.size);
        ASSERT_FALSE(starts.empty()) << c.text;
        EXPECT_EQ(starts.front(), 0u);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GT(starts[i], starts[i - 1]) << c.text;
            const auto byte = static_cast<unsigned char>(c.text[starts[i]]);
            if (c.text[0] != '\x80') {
                EXPECT_NE(byte & 0xC0, 0x80) << c.text << " at " << starts[i];
            }
        }
    }
    EXPECT_EQ(part_starts("", 4).size(), 0u);
}

TEST(ReplyParts, AStringIsHandedOverInPartsThatJoinToIt) {
    // Escapes (a surrogate pair among them) and multi-byte characters where the parts would be cut.
    const std::string text = "+ключ = \"😀 value\"\n\ttab \\ back\x01 \xf0\x9f\x98\x80 tail";
    for (const std::string& json : {Json(text).dump(), std::string(R"("\ud83d\ude00\n\\\"x")")}) {
        const std::string expected = Json::parse(json).get<std::string>();
        for (std::size_t size : {1u, 2u, 3u, 5u, 7u}) {
            ReplyParts parts(size);
            const auto described = Json::parse(parts.keep(7, json))[std::string(kept_reply_key)];
            EXPECT_TRUE(described["string"].get<bool>());
            const auto count = described["parts"].get<std::size_t>();
            EXPECT_GE(count, 2u);
            // Each part reads as a JSON string on its own; joined, they are the string.
            EXPECT_EQ(joined(parts, 7, described["token"].get<std::string>(), count), expected) << json << " in parts of " << size;
        }
    }
}

TEST(ReplyParts, AnyOtherReplyIsHandedOverAsPiecesOfItsJsonText) {
    const std::string json = R"({"files":[{"path":"é.txt","hunks":[]}],"total":3})";
    for (bool as_text : {false, true}) {
        ReplyParts parts(4);
        const auto described = Json::parse(parts.keep(1, json, as_text))[std::string(kept_reply_key)];
        EXPECT_FALSE(described["string"].get<bool>());
        EXPECT_EQ(joined(parts, 1, described["token"].get<std::string>(), described["parts"].get<std::size_t>()), json);
    }
    // A string reply asked for as text comes as its JSON text too.
    ReplyParts parts(3);
    const auto described = Json::parse(parts.keep(1, R"("a\nb c d")", true))[std::string(kept_reply_key)];
    EXPECT_FALSE(described["string"].get<bool>());
    EXPECT_EQ(joined(parts, 1, described["token"].get<std::string>(), described["parts"].get<std::size_t>()), R"("a\nb c d")");
}

TEST(ReplyParts, AReplyIsLetGoOnceReadWithItsWindowOrWhenPushedOut) {
    ReplyParts parts(4);
    const auto read = token_of(parts.keep(1, R"("0123456789")"));
    EXPECT_EQ(joined(parts, 1, read, 3), "0123456789");
    EXPECT_FALSE(parts.part(1, read, 0)) << "a reply read to its end is let go";

    const auto other_window = token_of(parts.keep(1, R"("abcdefgh")"));
    EXPECT_FALSE(parts.part(2, other_window, 0)) << "another window's page cannot read it";
    EXPECT_FALSE(parts.part(1, other_window, 9)) << "no such part";
    parts.forget_window(1);
    EXPECT_FALSE(parts.part(1, other_window, 0));

    const auto oldest = token_of(parts.keep(1, R"("first")"));
    for (std::size_t i = 0; i < ReplyParts::kept_limit; ++i) parts.keep(1, R"("later")");
    EXPECT_FALSE(parts.part(1, oldest, 0)) << "newer replies push the oldest out";
}

}  // namespace
}  // namespace quorvane::framework
