#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "git/status.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

Json entry(const std::string& path, const std::string& status, bool staged) {
    return Json{{"path", path}, {"status", status}, {"staged", staged}};
}

TEST(GetWorkingDirStatus, StagedUnstagedAndUntrackedLists) {
    TempRepo repo;
    EXPECT_EQ(call_ok("get_working_dir_status", {{"path", repo.path()}}),
              (Json{{"staged", Json::array()}, {"unstaged", Json::array()}, {"untracked", Json::array()}}));
    repo.write("old name.txt", "x\n");
    repo.write("gone.txt", "g\n");
    repo.write("keep.txt", "k\n");
    repo.commit("base");

    repo.git({"mv", "old name.txt", "new name.txt"});  // staged rename, names with spaces
    repo.write("added.txt", "a\n");
    repo.git({"add", "added.txt"});
    repo.write("added.txt", "a2\n");  // AM
    repo.remove("gone.txt");           // " D"
    repo.write("keep.txt", "k2\n");    // " M"
    repo.write("dir/sub/one.txt", "1\n");
    repo.write("dir/two.txt", "2\n");
    repo.write("we\"ird\t\xC3\xA9.txt", "q\n");  // git quotes this name outside -z
    repo.write("a -> b.txt", "arrow\n");

    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    EXPECT_EQ(status["staged"], (Json{entry("added.txt", "added", true), entry("new name.txt", "renamed", true)}));
    EXPECT_EQ(status["unstaged"], (Json{entry("added.txt", "modified", false), entry("gone.txt", "deleted", false),
                                        entry("keep.txt", "modified", false)}));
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
    EXPECT_NE(repo.try_git({"merge", "-q", "other"}).exit_code, 0);
    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    EXPECT_EQ(status["staged"], (Json{entry("c.txt", "modified", true)}));
    EXPECT_EQ(status["unstaged"], (Json{entry("c.txt", "modified", false)}));

    auto parsed = git::parse_status_z(std::string("DD both.txt\0T  link\0R  new\0old\0?? u\0x\0", 37));
    ASSERT_EQ(parsed.staged.size(), 3u);
    EXPECT_EQ(parsed.staged[0].status, "deleted");
    EXPECT_EQ(parsed.unstaged.at(0).status, "deleted");
    EXPECT_EQ(parsed.staged[1].status, "modified");
    EXPECT_EQ(parsed.staged[2].path, "new");
    EXPECT_EQ(parsed.untracked, (std::vector<std::string_view>{"u"}));
}

TEST(GetWorkingDirStatus, NotARepository) {
    EXPECT_EQ(call_error("get_working_dir_status", {{"path", make_temp_dir("plain").string()}}),
              "Not a valid git repository");
}

}  // namespace
}  // namespace quorvane::testing
