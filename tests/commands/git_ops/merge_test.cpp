// Merge, rebase, cherry-pick, revert, pull and stash pop stopping on conflicts;
// abort and continue; nothing waits for an editor.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

bool starts_with_conflict(const std::string& message) { return message.rfind("CONFLICT: ", 0) == 0; }

// main and topic both changed c.txt from "base"; main is checked out. An editor
// that fails is configured, so any command that opened one would fail.
struct Conflicted {
    TempRepo repo;
    std::string topic_commit;
    Conflicted() {
        repo.commit_file("c.txt", "base\n", "base");
        repo.git({"config", "core.editor", "false"});
        repo.git({"config", "sequence.editor", "false"});
        repo.branch("topic");
        repo.checkout("topic");
        topic_commit = repo.commit_file("c.txt", "topic\n", "topic change");
        repo.checkout("main");
        repo.commit_file("c.txt", "main\n", "main change");
    }
    Json at() const { return Json{{"path", repo.path()}}; }
    Json with(Json extra) const {
        Json args = at();
        args.update(extra);
        return args;
    }
    bool in_git_dir(const char* name) const { return std::filesystem::exists(repo.file(".git") / name); }
    void resolve() const {
        repo.write("c.txt", "resolved\n");
        repo.git({"add", "c.txt"});
    }
};

TEST(GitOpsMerge, MergeStopsOnConflictAndAborts) {
    Conflicted w;
    std::string message = call_error("merge_branch", w.with({{"branchName", "topic"}}));
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    EXPECT_NE(message.find("Automatic merge failed"), std::string::npos);
    EXPECT_TRUE(w.in_git_dir("MERGE_HEAD"));
    // The index holds unresolved entries: "needs merge" is not one of merge's own texts.
    std::string again = call_error("merge_branch", w.with({{"branchName", "topic"}}));
    EXPECT_FALSE(starts_with_conflict(again)) << again;
    EXPECT_EQ(call_ok("abort_merge", w.at()), nullptr);
    EXPECT_FALSE(w.in_git_dir("MERGE_HEAD"));
    EXPECT_FALSE(starts_with_conflict(call_error("abort_merge", w.at())));

    // A merge refused because of local changes is not a conflict.
    w.repo.write("c.txt", "dirty\n");
    EXPECT_FALSE(starts_with_conflict(call_error("merge_branch", w.with({{"branchName", "topic"}}))));
    EXPECT_EQ(call_error("merge_branch", w.with({{"branchName", "-x"}})), "Invalid revision '-x'");
}

TEST(GitOpsMerge, RebaseStopsContinuesAndAborts) {
    Conflicted w;
    w.repo.checkout("topic");
    std::string message = call_error("rebase_branch", w.with({{"ontoBranch", "main"}}));
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    EXPECT_TRUE(w.in_git_dir("rebase-merge") || w.in_git_dir("rebase-apply"));
    EXPECT_TRUE(starts_with_conflict(call_error("continue_rebase", w.at())));  // still unresolved
    w.resolve();
    EXPECT_TRUE(call_ok("continue_rebase", w.at()).is_string());  // no editor opened for the message
    EXPECT_EQ(w.repo.read("c.txt"), "resolved\n");
    EXPECT_EQ(w.repo.git({"log", "-1", "--format=%s"}), "topic change\n");

    w.repo.git({"reset", "--hard", w.topic_commit});
    EXPECT_TRUE(starts_with_conflict(call_error("rebase_branch", w.with({{"ontoBranch", "main"}}))));
    call_ok("abort_rebase", w.at());
    EXPECT_EQ(w.repo.rev("HEAD"), w.topic_commit);
}

TEST(GitOpsMerge, CherryPickAndRevertStopContinueAndAbort) {
    Conflicted w;
    std::string message = call_error("cherry_pick", w.with({{"commitHash", w.topic_commit}}));
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    EXPECT_TRUE(w.in_git_dir("CHERRY_PICK_HEAD"));
    call_ok("abort_cherry_pick", w.at());
    EXPECT_FALSE(w.in_git_dir("CHERRY_PICK_HEAD"));

    EXPECT_TRUE(starts_with_conflict(call_error("cherry_pick", w.with({{"commitHash", w.topic_commit}}))));
    w.resolve();
    EXPECT_TRUE(call_ok("continue_cherry_pick", w.at()).is_string());
    EXPECT_EQ(w.repo.git({"log", "-1", "--format=%s"}), "topic change\n");

    // Reverting main's change after the pick changed the same line again.
    std::string main_change = w.repo.rev("HEAD~1");
    message = call_error("revert_commit", w.with({{"commitHash", main_change}}));
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    EXPECT_TRUE(w.in_git_dir("REVERT_HEAD"));
    call_ok("abort_revert", w.at());
    EXPECT_FALSE(w.in_git_dir("REVERT_HEAD"));

    RecordingGit recorder;
    EXPECT_FALSE(call("cherry_pick", w.with({{"commitHash", w.topic_commit}, {"mainline", 0}})).ok);
    ASSERT_EQ(recorder.calls().size(), 1u);
    EXPECT_NE(recorder.calls()[0].find("cherry-pick -m 0 " + w.topic_commit), std::string::npos);
    recorder.clear();
    EXPECT_FALSE(call("revert_commit", w.with({{"commitHash", w.topic_commit}, {"mainline", 1}})).ok);
    EXPECT_NE(recorder.calls()[0].find("revert --no-edit -m 1 " + w.topic_commit), std::string::npos);
}

// Resolved back to HEAD, the pick has nothing left to commit: Continue ends it
// without a commit and keeps the other local changes.
TEST(GitOpsMerge, ACherryPickResolvedToOursContinuesToItsEnd) {
    Conflicted w;
    w.repo.commit_file("other.txt", "o\n", "other");
    std::string head = w.repo.rev("HEAD");
    EXPECT_TRUE(starts_with_conflict(call_error("cherry_pick", w.with({{"commitHash", w.topic_commit}}))));
    w.repo.git({"checkout", "--ours", "c.txt"});
    w.repo.git({"add", "c.txt"});
    w.repo.write("other.txt", "edited meanwhile\n");
    EXPECT_TRUE(call_ok("continue_cherry_pick", w.at()).is_string());
    EXPECT_FALSE(w.in_git_dir("CHERRY_PICK_HEAD"));
    EXPECT_EQ(w.repo.rev("HEAD"), head);
    EXPECT_EQ(w.repo.read("other.txt"), "edited meanwhile\n");
    EXPECT_EQ(w.repo.git({"status", "--porcelain"}), " M other.txt\n");

    // Still unresolved: nothing is skipped, continue refuses as before.
    EXPECT_TRUE(starts_with_conflict(call_error("cherry_pick", w.with({{"commitHash", w.topic_commit}}))));
    EXPECT_FALSE(call("continue_cherry_pick", w.at()).ok);
    EXPECT_TRUE(w.in_git_dir("CHERRY_PICK_HEAD"));
}

// A modify/delete conflict resolved by deleting the file leaves the tree as HEAD
// has it; the merge is still in progress and a commit concludes it.
TEST(GitOpsMerge, AModifyDeleteMergeResolvedToHeadIsConcludedByACommit) {
    TempRepo repo;
    repo.commit_file("gone.txt", "base\n", "base");
    repo.branch("topic");
    repo.checkout("topic");
    repo.commit_file("gone.txt", "changed\n", "change it");
    repo.checkout("main");
    repo.remove("gone.txt");
    std::string main = repo.commit("delete it");
    Json at{{"path", repo.path()}};
    Json with_branch = at;
    with_branch["branchName"] = "topic";
    EXPECT_TRUE(starts_with_conflict(call_error("merge_branch", with_branch)));
    repo.git({"rm", "-q", "gone.txt"});
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "");
    EXPECT_EQ(call_ok("get_repo_state", at)["merge_in_progress"], true);
    Json merge = call_ok("create_commit", Json{{"path", repo.path()}, {"message", "Merge topic"}});
    EXPECT_EQ(merge["parents"].size(), 2u);
    EXPECT_EQ(call_ok("get_repo_state", at)["merge_in_progress"], false);
}

TEST(GitOpsMerge, StashPopAndPullReportConflicts) {
    Conflicted w;
    w.repo.write("c.txt", "stashed\n");
    w.repo.git({"stash"});
    w.repo.commit_file("c.txt", "moved on\n", "move on");
    std::string message = call_error("pop_stash", w.with({{"index", 0}}));
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    w.repo.git({"reset", "--hard"});
    EXPECT_TRUE(starts_with_conflict(call_error("apply_stash", w.at())));
    w.repo.git({"reset", "--hard"});

    // A pull prints its fetch on stderr and the conflict on stdout.
    std::string remote = w.repo.make_bare_remote("origin");
    TempRepo other = TempRepo::at(make_temp_dir("other") / "clone");
    run_program({"git", "clone", "-q", remote, other.path()}, make_temp_dir("cwd"));
    other.commit_file("c.txt", "from elsewhere\n", "elsewhere");
    other.git({"push", "-q", "origin", "main"});
    w.repo.commit_file("c.txt", "local\n", "local");
    w.repo.git({"config", "pull.rebase", "false"});
    w.repo.git({"branch", "--set-upstream-to=origin/main"});
    message = call_error("git_pull", w.at());
    EXPECT_TRUE(starts_with_conflict(message)) << message;
    EXPECT_NE(message.find("CONFLICT (content)"), std::string::npos);
    call_ok("abort_merge", w.at());

    // An interactive rebase on pull gets no editor for its todo list either.
    w.repo.git({"config", "pull.rebase", "interactive"});
    EXPECT_TRUE(starts_with_conflict(call_error("git_pull", w.at())));
    call_ok("abort_rebase", w.at());
}

TEST(GitOpsMerge, ResetAndDetachedCheckout) {
    Conflicted w;
    std::string before = w.repo.rev("HEAD");
    EXPECT_EQ(call_error("reset_to_commit", w.with({{"commitHash", "-x"}, {"mode", "Hard"}})), "Invalid revision '-x'");
    for (const char* mode : {"Hard", "soft ", ""})
        EXPECT_EQ(call_error("reset_to_commit", w.with({{"commitHash", "HEAD~1"}, {"mode", mode}})),
                  std::string("Invalid reset mode: ") + mode + ". Use soft, mixed, or hard.");
    w.repo.write("c.txt", "dirty\n");
    // Each reset names the commit HEAD was on, which the undo resets back to.
    EXPECT_EQ(call_ok("reset_to_commit", w.with({{"commitHash", "HEAD~1"}, {"mode", "mixed"}})), before);
    EXPECT_EQ(w.repo.read("c.txt"), "dirty\n");
    const std::string parent = w.repo.rev("HEAD");
    EXPECT_EQ(call_ok("reset_to_commit", w.with({{"commitHash", before}, {"mode", "hard"}})), parent);
    EXPECT_EQ(w.repo.read("c.txt"), "main\n");
    // A hard reset is undone with "keep": the commit's files come back, a local change stops it.
    EXPECT_EQ(call_ok("reset_to_commit", w.with({{"commitHash", parent}, {"mode", "hard"}})), before);
    w.repo.write("c.txt", "edited after the reset\n");
    EXPECT_FALSE(call("reset_to_commit", w.with({{"commitHash", before}, {"mode", "keep"}})).ok);
    EXPECT_EQ(w.repo.read("c.txt"), "edited after the reset\n");
    w.repo.git({"checkout", "--", "c.txt"});
    call_ok("reset_to_commit", w.with({{"commitHash", before}, {"mode", "keep"}}));
    EXPECT_EQ(w.repo.rev("HEAD"), before);
    EXPECT_EQ(w.repo.read("c.txt"), "main\n");

    w.repo.tag("v1");
    EXPECT_EQ(call_ok("checkout_commit", w.with({{"commitHash", "v1"}})), nullptr);
    EXPECT_NE(w.repo.try_git({"symbolic-ref", "-q", "HEAD"}).exit_code, 0);
}

// A git am stopped on a patch is its own session, continued and aborted with git am.
TEST(GitOpsMerge, AnAmSessionIsNamedAndContinuesOrAbortsWithAm) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    repo.branch("side");
    repo.checkout("side");
    repo.commit_file("a.txt", "side\n", "From the mail");
    const std::string patch = repo.git({"format-patch", "-1", "--stdout"});
    repo.checkout("main");
    const std::string main_tip = repo.commit_file("a.txt", "main\n", "main work");
    auto start_am = [&] {
        repo.write("../mail.patch", patch);
        EXPECT_NE(repo.try_git({"am", "-q", "../mail.patch"}).exit_code, 0);
    };
    const Json at{{"path", repo.path()}};
    start_am();
    Json state = call_ok("get_repo_state", at);
    EXPECT_EQ(state["am_in_progress"], true);
    EXPECT_EQ(state["rebase_in_progress"], false);

    call_ok("abort_am", at);
    EXPECT_EQ(call_ok("get_repo_state", at)["am_in_progress"], false);
    EXPECT_EQ(repo.rev("HEAD"), main_tip);

    start_am();
    repo.write("a.txt", "resolved\n");
    repo.git({"add", "a.txt"});
    call_ok("continue_am", at);
    EXPECT_EQ(call_ok("get_repo_state", at)["am_in_progress"], false);
    EXPECT_EQ(repo.git({"log", "-1", "--format=%s"}), "From the mail\n");
    EXPECT_EQ(repo.read("a.txt"), "resolved\n");
}

}  // namespace
}  // namespace quorvane::testing
