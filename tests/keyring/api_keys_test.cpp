// The API-key commands against a real Secret Service (run by with_keyring.sh:
// a private session bus and an unlocked gnome-keyring in a temporary HOME).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cstdio>
#include "commands/secrets/api_keys.hpp"
#include "platform/wait_limit.hpp"
#include "support/dispatch_call.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;

// Searches the raw bytes of each regular file below the folder, so a key inside a binary file is
// found too. A file that cannot be opened reads as empty and so counts as not holding the text.
// The first match ends the walk.
bool tree_holds(const std::filesystem::path& folder, const std::string& needle) {
    std::error_code error;
    // Both the constructor and increment report through the error code instead of throwing. A
    // folder that cannot be opened gives the end iterator at once, and the answer is then false.
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // is_regular_file writes to the same error code as the walk. An entry that vanishes
        // between listing and asking is passed over, and the next increment sets the code anew.
        if (error || !it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as the
        // declaration of a function named bytes.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(needle) != std::string::npos) return true;
    }
    return false;
}

TEST(ApiKeys, SetGetHasDeleteRoundTripAndTheProviderIdIsTrimmed) {
    // The outer spaces belong to the key: the whole string is compared when it is read back, so a
    // trimmed key would fail the test, while the provider id is trimmed.
    const std::string key = "  sk-test-3f9a1c7e5b2d4086  ";
    // A missing entry is no failure: get replies null, has replies false and delete succeeds with
    // nothing to remove. The keyring must hold no openai entry when the test starts.
    EXPECT_EQ(call_command("get_api_key", {{"provider", "openai"}}), succeeded(nullptr));
    EXPECT_EQ(call_command("has_api_key", {{"provider", "openai"}}), succeeded(false));
    EXPECT_EQ(call_command("delete_api_key", {{"provider", "openai"}}), succeeded(nullptr));

    EXPECT_EQ(call_command("set_api_key", {{"provider", "openai"}, {"key", key}}), succeeded(nullptr));
    // Stored exactly as given; " openai " names the same entry.
    EXPECT_EQ(call_command("get_api_key", {{"provider", " openai "}}), succeeded(key));
    EXPECT_EQ(call_command("has_api_key", {{"provider", "openai"}}), succeeded(true));
    // Another provider's entry stays empty, so the lookup goes by provider and does not hand out
    // whichever key is stored.
    EXPECT_EQ(call_command("get_api_key", {{"provider", "mistral"}}), succeeded(nullptr));

    // A second save under the same id replaces the first key.
    EXPECT_EQ(call_command("set_api_key", {{"provider", "openai"}, {"key", "sk-second"}}), succeeded(nullptr));
    EXPECT_EQ(call_command("get_api_key", {{"provider", "openai"}}), succeeded("sk-second"));

    // An id with a colon and a hyphen is kept as an entry of its own, and deleting openai below
    // must leave it alone.
    EXPECT_EQ(call_command("set_api_key", {{"provider", "custom:local-llm"}, {"key", "k-custom"}}), succeeded(nullptr));
    EXPECT_EQ(call_command("delete_api_key", {{"provider", "openai"}}), succeeded(nullptr));
    EXPECT_EQ(call_command("has_api_key", {{"provider", "openai"}}), succeeded(false));
    EXPECT_EQ(call_command("get_api_key", {{"provider", "custom:local-llm"}}), succeeded("k-custom"));
    EXPECT_EQ(call_command("delete_api_key", {{"provider", "custom:local-llm"}}), succeeded(nullptr));
}

TEST(ApiKeys, AKeyTooLongIsRefusedAndTheEntryKeepsItsKey) {
    ASSERT_EQ(call_command("set_api_key", {{"provider", "deepseek"}, {"key", "sk-kept"}}), succeeded(nullptr));
    // One byte over the limit. The expected message spells the limit out as 16384, so a different
    // number in the reply has to be changed here as well.
    const std::string huge(longest_api_key + 1, 'k');
    EXPECT_EQ(call_command("set_api_key", {{"provider", "deepseek"}, {"key", huge}}),
              failed("API key is too long: at most 16384 bytes"));
    EXPECT_EQ(call_command("get_api_key", {{"provider", "deepseek"}}), succeeded("sk-kept"));
    // Exactly the limit is still accepted, and comparing the whole text shows that nothing was cut
    // off on the way in or out.
    const std::string longest(longest_api_key, 'k');
    EXPECT_EQ(call_command("set_api_key", {{"provider", "deepseek"}, {"key", longest}}), succeeded(nullptr));
    EXPECT_EQ(call_command("get_api_key", {{"provider", "deepseek"}}), succeeded(longest));
    EXPECT_EQ(call_command("delete_api_key", {{"provider", "deepseek"}}), succeeded(nullptr));
}

TEST(ApiKeys, BlankKeysAndProviderIdsAreRefused) {
    // A key of only a space, a tab and a newline counts as empty, although the spaces round a real
    // key are kept.
    EXPECT_EQ(call_command("set_api_key", {{"provider", "claude"}, {"key", " \t\n"}}),
              failed("API key must not be empty"));
    EXPECT_EQ(call_command("set_api_key", {{"provider", "  "}, {"key", "sk-x"}}),
              failed("Provider id must not be empty"));
    // The empty id and the id of two spaces above get the same failure, from the reading and
    // deleting commands as well as from saving.
    for (const char* command : {"get_api_key", "has_api_key", "delete_api_key"})
        EXPECT_EQ(call_command(command, {{"provider", ""}}), failed("Provider id must not be empty")) << command;
    // The refused save must have left no entry behind.
    EXPECT_EQ(call_command("has_api_key", {{"provider", "claude"}}), succeeded(false));
}

TEST(ApiKeys, NoKeyReachesAFileOrAMessage) {
    // Made at run time, so no source file or test binary under the temporary folder holds it.
    const std::string key = "sk-never-in-a-file-" + std::to_string(std::random_device{}()) + "-" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    // The key has to be in the store while the folders are searched, so a failed save ends the
    // test here: the searches would then prove nothing.
    ASSERT_EQ(call_command("set_api_key", {{"provider", "gemini"}, {"key", key}}), succeeded(nullptr));
    // HOME must be set, since the result of getenv goes straight into a path.
    EXPECT_FALSE(tree_holds(std::getenv("HOME"), key));
    EXPECT_FALSE(tree_holds(std::filesystem::temp_directory_path(), key));

    EXPECT_EQ(call_command("delete_api_key", {{"provider", "gemini"}}), succeeded(nullptr));
}

// Run without a Secret Service (a session bus address that leads nowhere).
TEST(ApiKeysWithoutStore, EveryCommandNamesTheStoreAndNeverTheKey) {
    // A fixed text is enough here, because only the reply is searched for it and no file is.
    const std::string key = "sk-never-in-a-message-51b7";
    auto reply = call_command("set_api_key", {{"provider", "deepseek"}, {"key", key}});
    EXPECT_TRUE(reply.error().starts_with("OS keychain unavailable: ")) << reply;
    EXPECT_EQ(reply.error().find(key), std::string::npos) << reply;
    for (const char* command : {"get_api_key", "has_api_key", "delete_api_key"}) {
        reply = call_command(command, {{"provider", "deepseek"}});
        EXPECT_TRUE(reply.error().starts_with("OS keychain unavailable: ")) << command << " " << reply;
    }
}

// Run against a keyring whose "default" alias leads to no collection and that
// cannot ask for a password to make one (no display).
TEST(ApiKeysWithoutDefaultCollection, SavingSaysWhyAndReadingStillWorks) {
    auto reply = call_command("set_api_key", {{"provider", "openai"}, {"key", "sk-no-collection-7d1e"}});
    // The expected text stops at the opening bracket, so the reason given inside it may vary.
    EXPECT_TRUE(reply.error().starts_with(
        "Failed to store key in OS keychain: the keyring has no default collection and none could be created ("))
        << reply;
    EXPECT_EQ(reply.error().find("sk-no-collection"), std::string::npos) << reply;
    // Without a collection the store reads as empty: get replies null and delete succeeds, where
    // saving fails.
    EXPECT_EQ(call_command("get_api_key", {{"provider", "openai"}}), succeeded(nullptr));
    EXPECT_EQ(call_command("delete_api_key", {{"provider", "openai"}}), succeeded(nullptr));
}

// Run against a Secret Service that owns its bus name and never answers.
TEST(ApiKeysSilentKeyring, EveryCommandGivesUpWithAClearFailure) {
    // The keyring's five seconds, stretched on a slow machine like every wait limit.
    char seconds[32];
    const auto limit = platform::WaitLimit{std::chrono::seconds(5)}.stretched();
    // %g drops trailing zeros: a limit of 5000 milliseconds gives "5", and one stretched to 7500
    // gives "7.5". The expected text has to match the reply's number exactly.
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(limit.count()) / 1000.0);
    const std::string silent = "the keyring did not answer within " + std::string(seconds) + " seconds";
    auto reply = call_command("set_api_key", {{"provider", "claude"}, {"key", "sk-silent-0b3c"}});
    // A silent keyring is reported as unavailable, not with the "Failed to store key" text of a
    // keyring without a collection.
    EXPECT_EQ(reply, failed("OS keychain unavailable: " + silent));
    for (const char* command : {"get_api_key", "delete_api_key"})
        EXPECT_EQ(call_command(command, {{"provider", "claude"}}), failed("OS keychain unavailable: " + silent))
            << command;
}

}  // namespace
}  // namespace quorvane::commands
