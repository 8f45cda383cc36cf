// What git leaves behind that a window must not lose: the state files of a
// rebase killed midway, the sequencer of a multi-commit pick, the commits of a
// detached HEAD, the tip of a force-deleted branch and a dropped stash entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

Json state_of(const TempRepo& repo) { return call_ok("get_repo_state", Json{{"path", repo.path()}}); }

void write_git_file(const TempRepo& repo, const char* name, const std::string& text) {
    std::ofstream(repo.file(".git") / name) << text;
}

// main and topic both changed c.txt; topic has two more commits beside it.
struct Diverged {
    TempRepo repo;
    std::string topic_commit;
    Diverged() {
        repo.commit_file("c.txt", "base\n", "base");
        repo.git({"config", "core.editor", "false"});
        repo.branch("topic");
        repo.checkout("topic");
        topic_commit = repo.commit_file("c.txt", "topic\n", "topic change");
        repo.commit_file("d.txt", "d\n", "topic more");
        repo.checkout("main");
        repo.commit_file("c.txt", "main\n", "main change");
    }
    Json at(Json extra = Json::object()) const {
        Json args{{"path", repo.path()}};
        args.update(extra);
        return args;
    }
};

TEST(GitOpsLeftBehind, ACherryPickLeftInsideARebaseIsTheRebases) {
    Diverged w;
    w.repo.checkout("topic");
    EXPECT_FALSE(w.repo.try_git({"rebase", "main"}).exit_code == 0);
    // A rebase killed while it picked leaves the pick's own state file behind.
    write_git_file(w.repo, "CHERRY_PICK_HEAD", w.topic_commit + "\n");
    write_git_file(w.repo, "MERGE_HEAD", w.topic_commit + "\n");
    Json state = state_of(w.repo);
    EXPECT_EQ(state["rebase_in_progress"], true);
    EXPECT_EQ(state["cherry_pick_in_progress"], false);
    EXPECT_EQ(state["merge_in_progress"], false);
    std::string conflicted = w.repo.git({"ls-files", "-u"});
    for (const char* step : {"abort_cherry_pick", "continue_cherry_pick", "abort_merge", "abort_revert"})
        EXPECT_TRUE(call_error(step, w.at()).starts_with("A rebase is in progress")) << step;
    EXPECT_EQ(w.repo.git({"ls-files", "-u"}), conflicted);  // the index is as the rebase left it
    call_ok("abort_rebase", w.at());
    EXPECT_EQ(state_of(w.repo)["rebase_in_progress"], false);
}

TEST(GitOpsLeftBehind, ASequencerStillHoldingPicksOrRevertsIsInProgress) {
    struct Case {
        std::vector<std::string> start;
        const char* head_file;
        const char* flag;
    };
    for (const Case& c : {Case{{"cherry-pick"}, "CHERRY_PICK_HEAD", "cherry_pick_in_progress"},
                          Case{{"revert", "--no-edit"}, "REVERT_HEAD", "revert_in_progress"}}) {
        Diverged w;
        std::vector<std::string> args = c.start;
        if (c.head_file == std::string("REVERT_HEAD")) {
            // The older of two commits on the same line cannot be reverted cleanly under the newer one.
            w.repo.commit_file("c.txt", "x1\n", "x1");
            w.repo.commit_file("c.txt", "x2\n", "x2");
            args.insert(args.end(), {"HEAD~1", "HEAD"});
        } else {
            args.insert(args.end(), {"topic~1", "topic"});
        }
        EXPECT_FALSE(w.repo.try_git(args).exit_code == 0) << c.flag;
        ASSERT_TRUE(std::filesystem::exists(w.repo.file(".git/sequencer"))) << c.flag;
        EXPECT_EQ(state_of(w.repo)[c.flag], true);
        // The stopped commit was committed by hand: git still holds the rest of the sequence.
        std::filesystem::remove(w.repo.file(".git") / c.head_file);
        EXPECT_EQ(state_of(w.repo)[c.flag], true) << c.flag;
    }
}

TEST(GitOpsLeftBehind, ADetachedHeadNamesTheCommitsOnlyItHolds) {
    Diverged w;
    EXPECT_EQ(call_ok("list_commits_only_on_head", w.at()), Json::parse(R"({"count":0,"commits":[]})"));
    call_ok("checkout_commit", w.at({{"commitHash", w.repo.rev("main")}}));
    EXPECT_EQ(call_ok("list_commits_only_on_head", w.at())["count"], 0);  // main holds it
    std::string loose = w.repo.commit_file("e.txt", "e\n", "made while detached");
    Json found = call_ok("list_commits_only_on_head", w.at());
    EXPECT_EQ(found, Json({{"count", 1}, {"commits", {{{"hash", loose}, {"subject", "made while detached"}}}}}));
    // Moving HEAD to a commit (a new branch from here, a reset) loses only what that commit does not hold.
    std::string newer = w.repo.commit_file("f.txt", "f\n", "second while detached");
    const std::pair<std::string, std::uint64_t> targets[] = {{"HEAD", 0}, {loose, 1}, {"main", 2}};
    for (const auto& [target, lost] : targets)
        EXPECT_EQ(call_ok("list_commits_only_on_head", w.at({{"target", target}}))["count"], lost) << target;
    EXPECT_EQ(call_ok("list_commits_only_on_head", w.at({{"target", loose}}))["commits"][0]["hash"], newer);
    EXPECT_EQ(call_error("list_commits_only_on_head", w.at({{"target", "--all"}})), "Invalid revision: --all");
    // The state after checking a branch out again is a branch's, not the detached one's.
    call_ok("checkout_branch", w.at({{"branchName", "main"}}));
    EXPECT_EQ(state_of(w.repo)["is_detached_head"], false);
}

TEST(GitOpsLeftBehind, AForceDeletedBranchAndADroppedStashComeBack) {
    Diverged w;
    std::string tip = w.repo.rev("topic");
    EXPECT_EQ(call_ok("delete_branch", w.at({{"branchName", "topic"}, {"force", true}})), tip);
    call_ok("create_branch", w.at({{"branchName", "topic"}, {"fromBranch", tip}, {"checkout", false}}));
    EXPECT_EQ(w.repo.rev("topic"), tip);

    w.repo.write("c.txt", "stashed\n");
    w.repo.git({"stash", "push", "-m", "keep me"});
    std::string entry = w.repo.rev("stash@{0}");
    EXPECT_EQ(call_ok("drop_stash", w.at({{"index", 0}, {"expectedHash", entry}})), entry);
    EXPECT_EQ(w.repo.git({"stash", "list"}), "");
    EXPECT_EQ(call_ok("store_stash", w.at({{"commit", entry}})), nullptr);
    EXPECT_EQ(w.repo.git({"stash", "list", "--format=%H %gs"}), entry + " On main: keep me\n");
    EXPECT_EQ(call_error("store_stash", w.at({{"commit", "--all"}})), "Invalid revision '--all'");
    EXPECT_NE(call_error("store_stash", w.at({{"commit", tip}})), "");  // not a stash entry's commit
}

}  // namespace
}  // namespace quorvane::testing
