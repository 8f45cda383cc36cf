// A file whose name is not valid UTF-8 (Latin-1 "caf\xe9.txt") is listed with
// U+FFFD in its name and its byte form beside it; every command that reads or
// changes the file takes that form and reaches the file itself.
#include <gtest/gtest.h>

#include <string>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using namespace std::string_literals;

// The lone byte 0xE9 is "é" in Latin-1 but cannot stand by itself in UTF-8, so this name cannot go
// into a JSON reply as it is.
const std::string latin1 = "caf\xe9.txt";
const std::string latin1_shown = "caf\xef\xbf\xbd.txt";
// The byte form is a NUL, which no real path can contain, followed by the name with its
// undecodable byte percent-encoded. The "s" suffix matters: a string built from the plain literal
// would end at the leading NUL.
const std::string latin1_form = "\0caf%E9.txt"s;
const std::string utf8 = "caf\xc3\xa9.txt";

// The lines a file diff reply adds.
std::vector<std::string> added_lines(const Json& file) {
    std::vector<std::string> lines;
    for (const auto& hunk : file["hunks"])
        for (const auto& line : hunk["lines"])
            if (line["line_type"] == "add") lines.push_back(line["content"]);
    return lines;
}

// The status entry of a list shown with this name, or null.
Json entry_of(const Json& list, const std::string& shown) {
    // Returns the first match. Null for an absent entry lets the tests check absence with
    // is_null() and presence with is_object().
    for (const auto& entry : list)
        if (entry["path"] == shown) return entry;
    return nullptr;
}

class BytePaths : public ::testing::Test {
protected:
    // Both files get the same edit, so the valid UTF-8 name serves as a control: what differs
    // between the two replies comes from the name alone.
    void SetUp() override {
        repo.write(latin1, "one\n");
        repo.write(utf8, "one\n");
        first = repo.commit("first");
        repo.write(latin1, "one\ntwo\n");
        repo.write(utf8, "one\ntwo\n");
        second = repo.commit("second");
    }
    Json args(const std::string& file_path) const { return {{"path", repo.path()}, {"filePath", file_path}}; }

    TempRepo repo;
    std::string first, second;
};

TEST_F(BytePaths, CommitFilesCarryTheByteFormThatOpensTheFile) {
    auto files = call_ok("get_commit_files", {{"path", repo.path()}, {"commit", second}});
    ASSERT_EQ(files.size(), 2u);
    Json odd = entry_of(files, latin1_shown);
    Json plain = entry_of(files, utf8);
    ASSERT_TRUE(odd.is_object()) << files.dump();
    ASSERT_TRUE(plain.is_object()) << files.dump();
    EXPECT_EQ(odd["raw_path"], latin1_form);
    // A name that is valid UTF-8 carries no raw_path, so the key's presence tells a caller which
    // argument to send back.
    EXPECT_FALSE(plain.contains("raw_path"));

    for (const Json& file : {odd, plain}) {
        // This is how a client picks its argument: raw_path when there is one, otherwise the
        // displayed path.
        std::string argument = file.value("raw_path", file["path"].get<std::string>());
        auto diff = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", second}, {"filePath", argument}});
        EXPECT_EQ(diff["path"], file["path"]);
        EXPECT_EQ(added_lines(diff), std::vector<std::string>{"two"}) << argument.substr(1);
        // In this revision the file holds just "one", while the working tree already has "two", so
        // the expected bytes show that both the name and the revision were honoured.
        auto at_first = Json{{"repoPath", repo.path()}, {"filePath", argument}, {"rev", first}};
        EXPECT_EQ(call_ok("read_file_base64", at_first), "b25lCg==");  // "one\n"
    }
}

TEST_F(BytePaths, WorkingTreeEntriesAreDiffedStagedAndUnstagedByTheirBytes) {
    // The steps below build on each other: the added line "three" goes from unstaged to staged and
    // back, and is then discarded.
    repo.write(latin1, "one\ntwo\nthree\n");
    repo.write("na\xefve.txt", "new\n");
    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    Json changed = entry_of(status["unstaged"], latin1_shown);
    ASSERT_TRUE(changed.is_object()) << status.dump();
    EXPECT_EQ(changed["raw_path"], latin1_form);
    EXPECT_EQ(status["untracked"], Json::array({"na\xef\xbf\xbdve.txt"}));
    // Untracked entries are plain strings with no room for a raw_path, so their byte forms come in
    // a separate object keyed by the position in the list, written as a string.
    EXPECT_EQ(status["untracked_raw_paths"], (Json{{"0", "\0na%EFve.txt"s}}));

    auto unstaged = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", latin1_form}, {"staged", false}});
    ASSERT_EQ(unstaged["files"].size(), 1u);
    EXPECT_EQ(added_lines(unstaged["files"][0]), std::vector<std::string>{"three"});
    auto whole = call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", latin1_form}, {"staged", false}});
    // The request used the byte form, but the reply names the file as the lists show it.
    EXPECT_EQ(whole["path"], latin1_shown);
    EXPECT_NE(whole.dump().find("three"), std::string::npos) << whole.dump();

    call_ok("stage_file", args(latin1_form));
    status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    EXPECT_EQ(entry_of(status["staged"], latin1_shown)["raw_path"], latin1_form) << status.dump();
    EXPECT_TRUE(entry_of(status["unstaged"], latin1_shown).is_null());
    auto staged = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", latin1_form}, {"staged", true}});
    ASSERT_EQ(staged["files"].size(), 1u);
    EXPECT_EQ(added_lines(staged["files"][0]), std::vector<std::string>{"three"});

    call_ok("unstage_file", args(latin1_form));
    status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    EXPECT_TRUE(entry_of(status["staged"], latin1_shown).is_null()) << status.dump();
    EXPECT_TRUE(entry_of(status["unstaged"], latin1_shown).is_object());

    // The index matches HEAD again after the unstage, so discarding takes the file back to the
    // second commit's two lines.
    call_ok("discard_file_changes", args(latin1_form));
    EXPECT_EQ(repo.read(latin1), "one\ntwo\n");
    call_ok("delete_untracked_files", {{"path", repo.path()}, {"filePaths", {"\0na%EFve.txt"s}}});
    status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    // The whole reply is compared, which also checks that untracked_raw_paths is left out once no
    // untracked name needs it.
    EXPECT_EQ(status, (Json{{"staged", Json::array()}, {"unstaged", Json::array()}, {"untracked", Json::array()},
                            {"conflicted", Json::array()}}));
}

TEST_F(BytePaths, AMalformedByteFormIsRefusedBeforeGitRuns) {
    // The three forms are an escape cut short after one digit, an encoded NUL, which no path can
    // hold, and bytes above ASCII left unescaped after the marker.
    for (const std::string& form : {"\0caf%E"s, "\0caf%00.txt"s, "\0"s + utf8})
        EXPECT_EQ(call_error("stage_file", args(form)), "The path's byte form is malformed");
    // The name as the list shows it names no file: git is never asked for another one.
    auto shown = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", second}, {"filePath", latin1_shown}});
    EXPECT_TRUE(shown["hunks"].empty());
}

}  // namespace
}  // namespace quorvane::testing
