// The generated command tables hold each argument and reply to the type the page's
// command module spells; these cases show which spellings each C++ type accepts.
#include "lib/command_spelling.hpp"

#include <gtest/gtest.h>

namespace quorvane::lib {
namespace {

// Has no fields, because only its type takes part in the checks.
struct Record {};
using Json = nlohmann::json;

// One parameter for each kind of argument; the checks pick them by position, from 0 for the text
// to 5 for the free JSON value. None of these functions is called, only their types are read.
void takes(std::string, std::optional<std::uint32_t>, bool, std::vector<std::string>, std::optional<commands::EventChannel>, Json) {}
std::optional<std::string> maybe_text() { return std::nullopt; }
std::vector<Record> records() { return {}; }
void nothing() {}

// The checks are made while compiling, so a wrong spelling stops the build and the running test
// has nothing left to do but succeed.
TEST(CommandSpelling, EachParameterAndReplyAcceptsOnlyTheSpellingOfItsType) {
    // The flag says whether the page may leave the argument out. It has to agree with
    // std::optional: true is refused for a plain text, and false for the optional number below.
    static_assert(argument_spelled_as<&takes, 0>("string", false));
    static_assert(!argument_spelled_as<&takes, 0>("string", true));
    static_assert(!argument_spelled_as<&takes, 0>("number", false));
    static_assert(argument_spelled_as<&takes, 0>("RepositoryFolderState", false));  // a union of texts
    static_assert(argument_spelled_as<&takes, 1>("number", true));
    static_assert(!argument_spelled_as<&takes, 1>("number", false));
    static_assert(!argument_spelled_as<&takes, 1>("string", true));
    static_assert(argument_spelled_as<&takes, 2>("boolean", false));
    static_assert(!argument_spelled_as<&takes, 2>("number", false));
    static_assert(argument_spelled_as<&takes, 3>("string[]", false));
    static_assert(!argument_spelled_as<&takes, 3>("string", false));
    static_assert(!argument_spelled_as<&takes, 3>("number[]", false));
    static_assert(argument_spelled_as<&takes, 4>("Channel", true));
    static_assert(!argument_spelled_as<&takes, 4>("string", true));
    // A JSON parameter accepts spellings that name no C++ type.
    static_assert(argument_spelled_as<&takes, 5>("unknown", false));
    static_assert(argument_spelled_as<&takes, 5>("Record<string, string>", false));

    // An optional reply must spell its null, and a function returning void is spelled as null
    // alone.
    static_assert(reply_spelled_as<&maybe_text>("string | null"));
    static_assert(!reply_spelled_as<&maybe_text>("string"));
    static_assert(reply_spelled_as<&records>("Record[]"));
    static_assert(!reply_spelled_as<&records>("Record"));
    static_assert(!reply_spelled_as<&records>("string[]"));
    static_assert(reply_spelled_as<&nothing>("null"));
    static_assert(!reply_spelled_as<&nothing>("string"));
    SUCCEED();
}

}  // namespace
}  // namespace quorvane::lib
