// Aborting a merge, rebase or cherry-pick puts the files back as they were
// before it; work done meanwhile (an edit among the conflict markers, a file
// staged) is kept as a stash entry that names the files, and an abort with
// nothing of the user's to throw away leaves the stash list alone.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

struct Stopped {
    const char* operation;
    const char* start;
    const char* abort;
};

TEST(GitOpsAbortKeepsWork, TheWorkAnAbortWouldThrowAwayIsKeptAsAStashEntryAndNothingElseIs) {
    for (const Stopped& stopped : {Stopped{"merge", "merge_branch", "abort_merge"}, Stopped{"rebase", "rebase_branch", "abort_rebase"},
                                   Stopped{"cherry-pick", "cherry_pick", "abort_cherry_pick"}}) {
        SCOPED_TRACE(stopped.operation);
        TempRepo repo;
        repo.commit_file("a.txt", "one\ntwo\nthree\n", "Base");
        repo.branch("other");
        repo.checkout("other");
        const std::string theirs = repo.commit_file("a.txt", "one\nTHEIRS\nthree\n", "Theirs");
        repo.checkout("main");
        repo.commit_file("a.txt", "one\nMINE\nthree\n", "Mine");
        const Json at{{"path", repo.path()}};
        auto start = [&] {
            Json args = at;
            if (std::string(stopped.start) == "cherry_pick") args.update({{"commitHash", theirs}, {"mainline", nullptr}});
            else if (std::string(stopped.start) == "rebase_branch") args["ontoBranch"] = "other";
            else args["branchName"] = "other";
            EXPECT_TRUE(call_command(stopped.start, args).error().starts_with("CONFLICT: "));
        };
        auto abort = [&] {
            Json args = at;
            if (std::string(stopped.abort) == "abort_merge") args["dropping"] = call_ok("list_merge_abort_would_drop", at);
            EXPECT_EQ(call_ok(stopped.abort, args), nullptr);
        };

        start();
        abort();
        EXPECT_EQ(repo.git({"stash", "list"}), "") << "git's own conflict is no work of the user's";

        start();
        repo.write("a.txt", repo.read("a.txt") + "a line of mine among the markers\n");
        repo.write("new.txt", "staged meanwhile\n");
        repo.git({"add", "new.txt"});
        abort();
        EXPECT_EQ(repo.git({"log", "-g", "--format=%gs", "refs/stash"}),
                  std::string("Kept before aborting the ") + stopped.operation + ": a.txt, new.txt\n");
        EXPECT_EQ(repo.git({"show", "stash@{0}:new.txt"}), "staged meanwhile\n");
        EXPECT_NE(repo.git({"show", "stash@{0}:a.txt"}).find("a line of mine among the markers"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(repo.file("new.txt")));
        EXPECT_EQ(repo.read("a.txt"), "one\nMINE\nthree\n");
    }
}

}  // namespace
}  // namespace quorvane::testing
