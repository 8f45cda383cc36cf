// A binary conflict is settled with one side's file whole: git's --ours or
// --theirs, staged, and a side that deleted the file deletes it.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

TEST(ConflictSide, KeepsMineOrTakesTheirsWhole) {
    TempRepo repo;
    const std::string base("base\0asset", 10), ours("ours\0asset", 10), theirs("theirs\0asset", 12);
    for (const char* file : {"Mine.uasset", "Theirs.uasset", "Gone.uasset"}) repo.write(file, base);
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    for (const char* file : {"Mine.uasset", "Theirs.uasset"}) repo.write(file, theirs);
    repo.remove("Gone.uasset");
    repo.commit("topic");
    repo.checkout("main");
    for (const char* file : {"Mine.uasset", "Theirs.uasset", "Gone.uasset"}) repo.write(file, ours);
    repo.commit("main");
    EXPECT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);

    auto take = [&](const std::string& file, const std::string& side) {
        return Json{{"path", repo.path()}, {"filePath", file}, {"side", side}};
    };
    call_ok("take_conflict_side", take("Mine.uasset", "ours"));
    call_ok("take_conflict_side", take("Theirs.uasset", "theirs"));
    call_ok("take_conflict_side", take("Gone.uasset", "theirs"));  // theirs deleted it
    EXPECT_EQ(repo.read("Mine.uasset"), ours);
    EXPECT_EQ(repo.read("Theirs.uasset"), theirs);
    EXPECT_FALSE(std::filesystem::exists(repo.file("Gone.uasset")));
    EXPECT_EQ(repo.git({"ls-files", "-u"}), "");  // nothing left in conflict
    EXPECT_EQ(repo.git({"show", ":Theirs.uasset"}), theirs);
    EXPECT_EQ(call_error("take_conflict_side", take("Mine.uasset", "ours")), "'Mine.uasset' is not in conflict");
    EXPECT_NE(call_error("take_conflict_side", take("Theirs.uasset", "both")), "");
}

}  // namespace
}  // namespace quorvane::testing
