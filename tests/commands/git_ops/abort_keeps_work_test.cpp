// Aborting a merge, rebase or cherry-pick puts the files back as they were
// before it; work done meanwhile (an edit among the conflict markers, a file
// staged) is kept as a stash entry that names the files, and the abort replies
// that entry; an abort with nothing of the user's to throw away leaves the
// stash list alone and replies null.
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

// a.txt changed on main and on "other" from one base; returns other's commit.
std::string diverged(const TempRepo& repo, const std::string& base, const std::string& theirs, const std::string& mine) {
    repo.commit_file("a.txt", base, "Base");
    repo.branch("other");
    repo.checkout("other");
    const std::string other = repo.commit_file("a.txt", theirs, "Theirs");
    repo.checkout("main");
    repo.commit_file("a.txt", mine, "Mine");
    return other;
}

TEST(GitOpsAbortKeepsWork, TheWorkAnAbortWouldThrowAwayIsKeptAsAStashEntryAndNothingElseIs) {
    for (const Stopped& stopped : {Stopped{"merge", "merge_branch", "abort_merge"}, Stopped{"rebase", "rebase_branch", "abort_rebase"},
                                   Stopped{"cherry-pick", "cherry_pick", "abort_cherry_pick"}}) {
        SCOPED_TRACE(stopped.operation);
        TempRepo repo;
        const std::string theirs = diverged(repo, "one\ntwo\nthree\n", "one\nTHEIRS\nthree\n", "one\nMINE\nthree\n");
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
            return call_ok(stopped.abort, args);
        };

        start();
        EXPECT_EQ(abort(), nullptr);
        EXPECT_EQ(repo.git({"stash", "list"}), "") << "git's own conflict is no work of the user's";

        start();
        repo.write("a.txt", repo.read("a.txt") + "a line of mine among the markers\n");
        repo.write("new.txt", "staged meanwhile\n");
        repo.git({"add", "new.txt"});
        const Json kept = abort();
        EXPECT_EQ(kept, (Json{{"ref", "stash@{0}"}, {"hash", repo.git({"rev-parse", "stash@{0}"}).substr(0, 40)},
                              {"files", {"a.txt", "new.txt"}}}));
        EXPECT_EQ(repo.git({"log", "-g", "--format=%gs", "refs/stash"}),
                  std::string("Kept before aborting the ") + stopped.operation + ": a.txt, new.txt\n");
        EXPECT_EQ(repo.git({"show", "stash@{0}:new.txt"}), "staged meanwhile\n");
        EXPECT_NE(repo.git({"show", "stash@{0}:a.txt"}).find("a line of mine among the markers"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(repo.file("new.txt")));
        EXPECT_EQ(repo.read("a.txt"), "one\nMINE\nthree\n");
    }
}

// The entry's message names a few files; the reply names every one, so the
// window can say how many more the entry holds.
TEST(GitOpsAbortKeepsWork, TheReplyNamesEveryFileKeptWhereTheEntryNamesAFew) {
    TempRepo repo;
    diverged(repo, "one\n", "theirs\n", "mine\n");
    const Json at{{"path", repo.path()}};
    EXPECT_TRUE(call_command("rebase_branch", {{"path", repo.path()}, {"ontoBranch", "other"}}).error().starts_with("CONFLICT: "));
    Json files = Json::array();
    for (const char* name : {"n1", "n2", "n3", "n4", "n5", "n6", "n7"}) {
        repo.write(name, "new\n");
        repo.git({"add", name});
        files.push_back(name);
    }
    const Json kept = call_ok("abort_rebase", at);
    EXPECT_EQ(kept["files"], files);
    EXPECT_EQ(repo.git({"log", "-g", "--format=%gs", "refs/stash"}),
              "Kept before aborting the rebase: n1, n2, n3, n4, n5 and 2 more\n");
    EXPECT_EQ(kept["hash"], repo.git({"rev-parse", "stash@{0}"}).substr(0, 40));
}

}  // namespace
}  // namespace quorvane::testing
