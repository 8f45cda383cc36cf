/*
 * Tests how git's status output is sorted into staged, unstaged, untracked and conflicted lists.
 * Real repositories are brought into each state and the command's JSON is compared in full, order
 * included. Rarer status codes are fed straight to the parser as NUL-terminated records, which
 * saves building a repository for each. A conflicted file is also followed into the diff command.
 */
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "git/status.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

// Builds the element expected for a path. Comparison covers the whole object, so a conflicted
// entry needs its two extra keys added by the caller.
Json entry(const std::string& path, const std::string& status, bool staged, bool conflicted = false) {
    return Json{{"path", path}, {"status", status}, {"staged", staged}, {"conflicted", conflicted}};
}

TEST(GetWorkingDirStatus, StagedUnstagedAndUntrackedLists) {
    TempRepo repo;
    // With nothing to report, and even before the first commit, all four lists are present as
    // empty arrays.
    EXPECT_EQ(call_ok("get_working_dir_status", {{"path", repo.path()}}),
              (Json{{"staged", Json::array()}, {"unstaged", Json::array()}, {"untracked", Json::array()},
                    {"conflicted", Json::array()}}));
    repo.write("old name.txt", "x\n");
    repo.write("gone.txt", "g\n");
    repo.write("keep.txt", "k\n");
    repo.commit("base");

    repo.git({"mv", "old name.txt", "new name.txt"});  // staged rename, names with spaces
    repo.write("added.txt", "a\n");
    repo.git({"add", "added.txt"});
    // Changed again after staging, so the same path must appear twice: as added in the staged list
    // and as modified in the unstaged one.
    repo.write("added.txt", "a2\n");  // AM
    repo.remove("gone.txt");           // " D"
    repo.write("keep.txt", "k2\n");    // " M"
    repo.write("dir/sub/one.txt", "1\n");
    repo.write("dir/two.txt", "2\n");
    repo.write("we\"ird\t\xC3\xA9.txt", "q\n");  // git quotes this name outside -z
    repo.write("a -> b.txt", "arrow\n");

    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    // A rename is reported once, under its new name.
    EXPECT_EQ(status["staged"], (Json{entry("added.txt", "added", true), entry("new name.txt", "renamed", true)}));
    EXPECT_EQ(status["unstaged"], (Json{entry("added.txt", "modified", false), entry("gone.txt", "deleted", false),
                                        entry("keep.txt", "modified", false)}));
    // Untracked folders are opened up to their files instead of being listed as dir/. The name
    // containing an arrow must stay whole and not be split like a rename.
    EXPECT_EQ(status["untracked"],
              (Json{"a -> b.txt", "dir/sub/one.txt", "dir/two.txt", "we\"ird\t\xC3\xA9.txt"}));
}

TEST(GetWorkingDirStatus, ConflictsAndTypeChanges) {
    TempRepo repo;
    repo.commit_file("c.txt", "base\n", "base");
    repo.branch("other");
    repo.commit_file("c.txt", "ours\n", "ours");
    repo.checkout("other");
    repo.commit_file("c.txt", "theirs\n", "theirs");
    repo.checkout("main");
    // Makes sure the merge really stopped on a conflict; the checks below would mean nothing
    // otherwise.
    EXPECT_NE(repo.try_git({"merge", "-q", "other"}).exit_code, 0);
    repo.write("side.txt", "s\n");
    // A normal staged file during the merge shows that only the conflicted path is kept out of the
    // staged list.
    repo.git({"add", "side.txt"});
    // The conflicted file is in its own list only: never "staged", so it cannot look committable.
    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    EXPECT_EQ(status["staged"], (Json{entry("side.txt", "added", true)}));
    EXPECT_EQ(status["unstaged"], Json::array());
    Json conflicted = entry("c.txt", "modified", false, true);
    conflicted["conflict"] = "UU";
    conflicted["conflict_content"] = "text";
    EXPECT_EQ(status["conflicted"], (Json{conflicted}));

    // Its diff is the working file against HEAD, conflict markers and all.
    auto diff = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "c.txt"}, {"staged", false}});
    ASSERT_EQ(diff["files"].size(), 1u);
    std::string lines;
    // Joins the lines of all hunks, so the markers are found whichever hunk holds them.
    for (const auto& hunk : diff["files"][0]["hunks"])
        for (const auto& line : hunk["lines"]) lines += line["content"].get<std::string>() + "\n";
    EXPECT_NE(lines.find("<<<<<<< HEAD"), std::string::npos) << lines;
    EXPECT_NE(lines.find(">>>>>>> other"), std::string::npos) << lines;

    struct Case {
        const char* code;
        const char* status;
    };
    // AA and DD contain no U but are conflicts all the same. Otherwise an A on either side gives
    // added, a D gives deleted, and UU gives modified.
    const Case unmerged[] = {{"UU", "modified"}, {"AA", "added"}, {"DD", "deleted"}, {"AU", "added"},
                             {"UA", "added"},    {"DU", "deleted"}, {"UD", "deleted"}};
    for (const auto& c : unmerged) {
        // A record is two code letters, a space, the path and a NUL. The NUL is appended as its
        // own string because one inside the literal would be lost.
        auto parsed = git::parse_status_z(std::string(c.code) + " f.txt" + std::string(1, '\0'));
        EXPECT_TRUE(parsed.staged.empty() && parsed.unstaged.empty()) << c.code;
        ASSERT_EQ(parsed.conflicted.size(), 1u) << c.code;
        EXPECT_EQ(parsed.conflicted[0].status, c.status) << c.code;
        EXPECT_TRUE(parsed.conflicted[0].conflicted);
    }

    // A rename is followed by its old path as a separate field, which must be consumed with it;
    // read as a record of its own, "old" would corrupt the lists. The final "x" is too short for a
    // record and is dropped. The length 26 takes in every NUL.
    auto parsed = git::parse_status_z(std::string("T  link\0R  new\0old\0?? u\0x\0", 26));
    ASSERT_EQ(parsed.staged.size(), 2u);
    // A type change, code T, is reported as modified.
    EXPECT_EQ(parsed.staged[0].status, "modified");
    EXPECT_EQ(parsed.staged[1].path, "new");
    EXPECT_EQ(parsed.untracked, (std::vector<std::string_view>{"u"}));
}

TEST(GetWorkingDirStatus, NotARepository) {
    EXPECT_EQ(call_error("get_working_dir_status", {{"path", make_temp_dir("plain").string()}}),
              "Not a valid git repository");
}

}  // namespace
}  // namespace quorvane::testing
