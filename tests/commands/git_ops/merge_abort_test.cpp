// Aborting a merge names the resolutions made by hand that it throws away, and
// throws away no resolution the user was not told of.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// Four files that conflict and one that merges cleanly, the merge stopped on its conflicts.
void stop_on_conflicts(const TempRepo& repo, const std::vector<std::string>& conflicting) {
    for (const auto& file : conflicting) repo.write(file, "base\n");
    repo.write("clean.txt", "base\n");
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    for (const auto& file : conflicting) repo.write(file, "theirs\n");
    repo.write("clean.txt", "theirs\n");
    repo.commit("topic");
    repo.checkout("main");
    for (const auto& file : conflicting) repo.write(file, "ours\n");
    repo.commit("main");
    EXPECT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);
}

TEST(GitOpsMergeAbort, NamesTheStagedResolutionsItWouldThrowAway) {
    TempRepo repo;
    const Json args{{"path", repo.path()}};
    EXPECT_EQ(call_ok("list_merge_abort_would_drop", args), Json::array());  // no merge in progress

    const std::string by_hand = "dir/r\xc3\xa9solu by hand.txt";
    stop_on_conflicts(repo, {by_hand, "kept-ours.txt", "took-theirs.txt", "still-conflicted.txt"});
    repo.write(by_hand, "my resolution\n");
    repo.git({"add", "--", by_hand});
    repo.git({"checkout", "--ours", "--", "kept-ours.txt"});
    repo.git({"add", "--", "kept-ours.txt"});
    repo.git({"checkout", "--theirs", "--", "took-theirs.txt"});
    repo.git({"add", "--", "took-theirs.txt"});
    // Ours kept is HEAD's content; the clean merge is git's to bring back: neither is lost.
    EXPECT_EQ(call_ok("list_merge_abort_would_drop", args), (Json{by_hand, "took-theirs.txt"}));

    Json told = args;
    told["dropping"] = Json{by_hand};
    EXPECT_EQ(call_error("abort_merge", told),
              "A resolution was staged since the merge's files were listed. Nothing was aborted; try again to see every "
              "file it would throw away.");
    EXPECT_EQ(repo.read(by_hand), "my resolution\n");
    EXPECT_TRUE(repo.try_git({"rev-parse", "--verify", "--quiet", "MERGE_HEAD"}).exit_code == 0);

    told["dropping"] = Json{by_hand, "took-theirs.txt"};
    call_ok("abort_merge", told);
    EXPECT_NE(repo.try_git({"rev-parse", "--verify", "--quiet", "MERGE_HEAD"}).exit_code, 0);
    EXPECT_EQ(repo.read(by_hand), "ours\n");
}

}  // namespace
}  // namespace quorvane::testing
