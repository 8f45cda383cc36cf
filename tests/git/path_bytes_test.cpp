/*
 * Checks both directions of the text form given to path names that are not valid UTF-8: a leading
 * NUL, then the name with its invalid bytes and "%" signs escaped as %XX. Valid names have no such
 * form, and decoding refuses whatever encoding would not produce, apart from lowercase hex digits.
 */
#include "git/path_bytes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::git {
namespace {

using namespace std::string_literals;

TEST(PathByteForm, OnlyNamesThatAreNotUtf8HaveOneAndItComesBackExactly) {
    struct Case {
        std::string path;
        std::optional<std::string> form;
    };
    // "\0" stands apart from "50%25" because "\050" would be read as a single octal escape.
    const Case cases[] = {
        {"caf\xc3\xa9.txt", std::nullopt},        // valid UTF-8 travels as it is
        {"50%.txt", std::nullopt},
        {"caf\xe9.txt", "\0caf%E9.txt"s},         // Latin-1
        {"50%\xff.txt", "\0" "50%25%FF.txt"s},    // a "%" of the name is escaped too
        {"d\xc3\xa9j\xe0/\xe9t\xc3\xa9", "\0d\xc3\xa9j%E0/%E9t\xc3\xa9"s},  // valid characters stay
        {"\xe2\x82", "\0%E2%82"s},                // a cut-short sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(path_byte_form(c.path), c.form) << c.path;
        if (c.form) {
            EXPECT_EQ(path_from_byte_form(*c.form), c.path) << c.path;
        }
    }
}

TEST(PathByteForm, MalformedFormsAndPlainTextDoNotDecode) {
    // In order: no leading NUL, a cut escape, a digit that is not hex, an escaped NUL, a raw NUL
    // inside, a valid name that needed no form, and an empty name.
    for (const std::string& form : {"caf%E9.txt"s, "\0caf%E"s, "\0caf%G9.txt"s, "\0a%00b%FF"s, "\0a\0b%FF"s,
                                   "\0caf\xc3\xa9.txt"s, "\0"s})
        EXPECT_EQ(path_from_byte_form(form), std::nullopt) << form.substr(1);
    EXPECT_EQ(path_from_byte_form("\0caf%e9.txt"s), "caf\xe9.txt");
}

}  // namespace
}  // namespace quorvane::git
