/*
 * Drives the commands that read and write a repository's .quorvane.json and looks at the disk
 * after the replies, as a refusal must leave it as it was. A read turns the file into a record of
 * three keys, fills in those that are absent, and gives null when there is no file. A write checks
 * its argument first and then merges the record into what the file holds, so a file that cannot be
 * parsed, or a link in its place, stops the write as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/desktop_test_env.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;
namespace fs = std::filesystem;

class QuorvaneConfigFile : public ::testing::Test {
protected:
    // folder must stay declared before file, whose initializer uses it.
    fs::path folder = testing::make_temp_dir("config-repo");
    fs::path file = folder / ".quorvane.json";

    testing::CommandReply read() { return call_command("read_quorvane_config", {{"repoPath", folder.string()}}); }
    testing::CommandReply write(lib::Json config) {
        return call_command("write_quorvane_config", {{"repoPath", folder.string()}, {"config", std::move(config)}});
    }
};

TEST_F(QuorvaneConfigFile, AbsentFileReadsAsNullAndTheFirstWriteCreatesItPretty) {
    EXPECT_EQ(read(), succeeded(nullptr));
    // Only one key is given; the other two are written with their defaults, null and an empty
    // list.
    EXPECT_EQ(write({{"ignoreRules", {"TODO"}}}), succeeded(nullptr));
    EXPECT_EQ(testing::read_text(file),
              "{\n  \"ignoreRules\": [\n    \"TODO\"\n  ],\n  \"defaultProfile\": null,\n  \"defaultFocusAreas\": []\n}");
    EXPECT_EQ(testing::mode_of(file), 0644u);
    EXPECT_EQ(read(), succeeded({{"ignoreRules", {"TODO"}}, {"defaultProfile", nullptr}, {"defaultFocusAreas", lib::Json::array()}}));
    // The lone name shows that no temporary file stays beside the result.
    EXPECT_EQ(testing::names_in(folder), std::vector<std::string>{".quorvane.json"});
}

TEST_F(QuorvaneConfigFile, KeysTheRecordDoesNotKnowSurviveARewriteAndTheModeIsKept) {
    // extra is no key of the record: the read leaves it out and the write's argument does not
    // carry it, so it survives only because the write takes it over from the file.
    testing::write_text(file, R"({"ignoreRules":["a"],"extra":{"team":1},"defaultProfile":"deep"})");
    ::chmod(file.c_str(), 0664);
    EXPECT_EQ(read(), succeeded({{"ignoreRules", {"a"}}, {"defaultProfile", "deep"}, {"defaultFocusAreas", lib::Json::array()}}));
    EXPECT_EQ(write({{"ignoreRules", {"a", "b"}}, {"defaultProfile", "deep"}}), succeeded(nullptr));
    auto written = lib::Json::parse(testing::read_text(file));
    EXPECT_EQ(written, lib::Json::parse(R"({"ignoreRules":["a","b"],"defaultProfile":"deep","defaultFocusAreas":[],"extra":{"team":1}})"));
    // 0664 differs from the 0644 a new file gets, so the mode must come from the file that was
    // there.
    EXPECT_EQ(testing::mode_of(file), 0664u);
    EXPECT_EQ(testing::names_in(folder), std::vector<std::string>{".quorvane.json"});
}

TEST_F(QuorvaneConfigFile, UnreadableFilesAreReportedAndNeverOverwritten) {
    // A blank file counts as broken, not as absent, and bytes that are not UTF-8 fail as a read,
    // before any parsing.
    const struct {
        const char* content;
        const char* message_start;
    } cases[] = {
        {"  \n ", "Failed to parse .quorvane.json: "},
        {R"({"ignoreRules":[]} trailing)", "Failed to parse .quorvane.json: "},
        {R"({"ignoreRules":["a"],"ignoreRules":["b"]})", "Failed to parse .quorvane.json: the key \"ignoreRules\" is given twice"},
        {R"({"ignoreRules":null})", "Failed to parse .quorvane.json: `ignoreRules` must be a list of texts"},
        {R"({"ignoreRules":[1]})", "Failed to parse .quorvane.json: `ignoreRules` must be a list of texts"},
        {R"({"defaultProfile":3})", "Failed to parse .quorvane.json: `defaultProfile` must be a text or null"},
        {"[1]", "Failed to parse .quorvane.json: the configuration must be a JSON object"},
        {"{\"ignoreRules\":[\"\xff\"]}", "Failed to read .quorvane.json: "},
    };
    for (const auto& c : cases) {
        testing::write_text(file, c.content);
        auto reply = read();
        EXPECT_FALSE(reply.ok) << c.content;
        EXPECT_TRUE(reply.error().starts_with(c.message_start)) << c.content << " -> " << reply.error();
        // The argument is valid here, so the write fails because of the file it would have to
        // merge with.
        EXPECT_FALSE(write({{"ignoreRules", {"x"}}}).ok) << c.content;
        EXPECT_EQ(testing::read_text(file), c.content);
    }
}

TEST_F(QuorvaneConfigFile, ALinkInItsPlaceIsNeitherFollowedNorWrittenThrough) {
    // A link to a file outside the repository whose other keys must never be copied in.
    fs::path outside = testing::make_temp_dir("config-outside") / "credentials.json";
    const std::string secret = R"({"ignoreRules":[],"token":"s3cret"})";
    testing::write_text(outside, secret);
    fs::create_symlink(outside, file);
    const std::string link_refused = ": it is a symbolic link, which is not followed";
    EXPECT_EQ(read(), failed("Failed to read .quorvane.json" + link_refused));
    EXPECT_EQ(write({{"ignoreRules", {"x"}}}), failed("Failed to write .quorvane.json" + link_refused));
    // symlink_status looks at the link itself, where a plain status would follow it to the outside
    // file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(testing::read_text(outside), secret);
    // A dangling link is refused too, not replaced by a new file.
    fs::remove(file);
    fs::create_symlink(folder / "nowhere.json", file);
    EXPECT_EQ(write({{"ignoreRules", {"x"}}}), failed("Failed to write .quorvane.json" + link_refused));
    EXPECT_FALSE(fs::exists(folder / "nowhere.json"));
}

TEST_F(QuorvaneConfigFile, ABadConfigArgumentOrPathIsRefusedBeforeTheDiskIsTouched) {
    EXPECT_EQ(write({{"ignoreRules", "not a list"}}),
              failed("invalid args `config` for command `write_quorvane_config`: `ignoreRules` must be a list of texts"));
    EXPECT_FALSE(fs::exists(file));
    // The length is passed because a plain literal would end at its first NUL; the three bytes are
    // NUL, slash and x.
    std::string with_nul = folder.string() + std::string("\0/x", 3);
    EXPECT_EQ(call_command("read_quorvane_config", {{"repoPath", with_nul}}), failed("Paths cannot contain NUL characters"));
    EXPECT_EQ(call_command("write_quorvane_config", {{"repoPath", with_nul}, {"config", lib::Json::object()}}),
              failed("Paths cannot contain NUL characters"));
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace quorvane::commands
