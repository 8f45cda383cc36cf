// Submodules: listing with state, init and update, against local repositories.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dispatch_call.hpp"
#include "git/submodule_changes.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// Cloning a local submodule needs the file protocol: allowed while this lives.
struct FileProtocolAllowed {
    ScopedEnv count{"GIT_CONFIG_COUNT", "1"};
    ScopedEnv key{"GIT_CONFIG_KEY_0", "protocol.file.allow"};
    ScopedEnv value{"GIT_CONFIG_VALUE_0", "always"};
};

TEST(GitOpsSubmodules, ListsInitialisesAndUpdates) {
    FileProtocolAllowed allowed;

    TempRepo lib("lib");
    std::string lib_commit = lib.commit_file("lib.txt", "lib\n", "lib");
    TempRepo top("top");
    top.commit_file("top.txt", "top\n", "top");
    EXPECT_EQ(call_ok("get_submodules", Json{{"path", top.path()}}), Json::array());

    top.git({"submodule", "add", "-q", "--name", "libs.core", lib.path(), "libs/core"});
    top.commit("add submodule");
    Json listed = call_ok("get_submodules", Json{{"path", top.path()}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], Json({{"name", "libs.core"}, {"path", "libs/core"}, {"url", lib.path()},
                               {"status", "initialized"}, {"current_commit", lib_commit},
                               {"expected_commit", lib_commit}, {"is_dirty", false}}));
    top.write("libs/core/lib.txt", "edited\n");
    EXPECT_EQ(call_ok("get_submodules", Json{{"path", top.path()}})[0]["is_dirty"], true);

    // A fresh clone: uninitialised until init and update.
    TempRepo clone = TempRepo::at(make_temp_dir("sub-clone") / "work");
    run_program({"git", "clone", "-q", top.path(), clone.path()}, make_temp_dir("cwd"));
    Json fresh = call_ok("get_submodules", Json{{"path", clone.path()}});
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]["status"], "uninitialized");
    EXPECT_EQ(fresh[0]["current_commit"], nullptr);
    EXPECT_EQ(fresh[0]["expected_commit"], lib_commit);
    EXPECT_EQ(fresh[0]["is_dirty"], false);

    call_ok("init_submodule", Json{{"repoPath", clone.path()}, {"submodulePath", "libs/core"}});
    EXPECT_EQ(clone.git({"config", "submodule.libs.core.url"}), lib.path() + "\n");
    call_ok("update_submodule", Json{{"repoPath", clone.path()}, {"submodulePath", "libs/core"}, {"init", false}});
    EXPECT_EQ(clone.read("libs/core/lib.txt"), "lib\n");
    EXPECT_EQ(call_ok("get_submodules", Json{{"path", clone.path()}})[0]["status"], "initialized");

    // The submodule moves on: "modified", without an expected commit.
    TempRepo::at(clone.path() + "/libs/core").commit_file("more.txt", "m\n", "more");
    Json moved = call_ok("get_submodules", Json{{"path", clone.path()}});
    EXPECT_EQ(moved[0]["status"], "modified");
    EXPECT_EQ(moved[0]["expected_commit"], nullptr);

    EXPECT_EQ(call_error("update_submodule", Json{{"repoPath", clone.path()}, {"submodulePath", "../x"}, {"init", true}}),
              "Path traversal ('..') is not allowed");
    EXPECT_EQ(call_error("init_submodule", Json{{"path", clone.path()}}), "command init_submodule missing required key repoPath");
    TempRepo plain("plain", false);
    EXPECT_EQ(call_error("get_submodules", Json{{"path", plain.path()}}), "Not a valid git repository");
}

// git add and git restore in the parent exit 0 without reaching a submodule's own
// changes: the window says where they are instead of doing nothing.
TEST(GitOpsSubmodules, StagingOrDiscardingADirtySubmoduleSaysTheChangesAreInsideIt) {
    FileProtocolAllowed allowed;
    TempRepo lib("lib");
    lib.commit_file("lib.txt", "lib\n", "lib");
    TempRepo top("top");
    top.commit_file("top.txt", "top\n", "top");
    top.git({"submodule", "add", "-q", lib.path(), "libs/core"});
    top.commit("add submodule");
    top.write("libs/core/lib.txt", "edited\n");
    top.write("libs/core/new.txt", "new\n");
    top.write("libs/other.txt", "beside\n");
    const Json at{{"path", top.path()}};
    auto with = [&](const char* file) {
        Json args = at;
        args["filePath"] = file;
        return args;
    };
    for (const char* command : {"stage_file", "discard_file_changes"})
        EXPECT_TRUE(call_error(command, with("libs/core")).starts_with("The submodule libs/core holds its changes inside it"))
            << command;
    EXPECT_EQ(top.read("libs/core/lib.txt"), "edited\n");
    // A folder holding the submodule stages what git can stage there.
    EXPECT_EQ(call_ok("stage_file", with("libs")), nullptr);
    EXPECT_EQ(top.git({"diff", "--cached", "--name-only"}), "libs/other.txt\n");
    // A new commit checked out in the submodule is the parent's change, and stages.
    run_program({"git", "commit", "-q", "-am", "inside"}, top.file("libs/core"));
    EXPECT_EQ(call_ok("stage_file", with("libs/core")), nullptr);
}

// Stage All and Discard All do the rest and name each submodule they could not reach.
TEST(GitOpsSubmodules, StageAllAndDiscardAllNameTheSubmodulesTheyLeave) {
    FileProtocolAllowed allowed;
    TempRepo lib("lib");
    lib.commit_file("lib.txt", "lib\n", "lib");
    TempRepo top("top");
    top.commit_file("top.txt", "top\n", "top");
    top.git({"submodule", "add", "-q", lib.path(), "libs/core"});
    top.git({"submodule", "add", "-q", lib.path(), "libs/clean"});
    top.commit("add submodules");
    const Json at{{"path", top.path()}};
    EXPECT_EQ(call_ok("stage_all", at), nullptr);

    top.write("libs/core/lib.txt", "edited\n");
    top.write("libs/clean/lib.txt", "edited\n");
    top.write("top.txt", "changed\n");
    EXPECT_EQ(call_error("stage_all", at),
              "Everything else was staged. These submodules hold changes inside them, where staging here does not "
              "reach: libs/clean, libs/core. Open each submodule to stage them there.");
    EXPECT_EQ(top.git({"diff", "--cached", "--name-only"}), "top.txt\n");

    call_ok("unstage_all", at);
    // A submodule on another commit is the parent's change too, which discard does not move back.
    run_program({"git", "commit", "-q", "-am", "inside"}, top.file("libs/core"));
    top.write("libs/core/lib.txt", "edited again\n");
    EXPECT_EQ(call_error("discard_all_changes", at),
              "Everything else was discarded. These submodules hold changes inside them or another commit checked out, "
              "where discarding here does not reach: libs/clean, libs/core. Open each submodule to discard them there.");
    EXPECT_EQ(top.read("top.txt"), "top\n");
    EXPECT_EQ(top.read("libs/core/lib.txt"), "edited again\n");
}

// A submodule whose git folder names another work tree (core.worktree): git
// entering it on its own, as the repository's submodule.recurse asks, would
// check out there; an update says so instead of starting.
TEST(GitOpsSubmodules, ASubmoduleLeadingElsewhereIsNeitherEnteredNorUpdated) {
    FileProtocolAllowed allowed;
    TempRepo lib("lib");
    lib.commit_file("lib.txt", "one\n", "one");
    TempRepo top("top");
    top.commit_file("top.txt", "top\n", "top");
    top.git({"submodule", "add", "-q", lib.path(), "libs/core"});
    top.commit("add submodule");
    std::string start = top.git({"rev-parse", "--abbrev-ref", "HEAD"});
    start.pop_back();  // its line feed
    top.branch("moved");
    top.checkout("moved");
    lib.commit_file("lib.txt", "two\n", "two");
    top.git({"-C", "libs/core", "pull", "-q", "--ff-only", "origin", "HEAD"});
    top.commit("move submodule");
    top.git({"checkout", "-q", "--recurse-submodules", start});
    ASSERT_EQ(top.read("libs/core/lib.txt"), "one\n");

    TempRepo outside("outside", false);
    top.git({"config", "--file", ".git/modules/libs/core/config", "core.worktree", outside.path()});
    top.git({"config", "submodule.recurse", "true"});
    call_ok("checkout_branch", Json{{"path", top.path()}, {"branchName", "moved"}});
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_EQ(top.read("libs/core/lib.txt"), "one\n");

    const std::string refused = call_error("update_submodule", Json{{"repoPath", top.path()}, {"submodulePath", nullptr}, {"init", false}});
    EXPECT_EQ(refused, "The submodule 'libs/core' is not updated: The repository's work tree is set to '" + outside.path() +
                           "' (core.worktree), not to this folder")
        << refused;
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

// Two branches that moved a submodule to different commits: the row says it is a
// submodule's conflict, and taking a side records that commit and checks it out in
// the submodule; changes inside it, or a commit it does not have, leave the conflict as it was.
TEST(GitOpsSubmodules, AConflictOfTwoCommitsIsSettledWithOneSidesCommit) {
    FileProtocolAllowed allowed;
    TempRepo lib("lib");
    const std::string base = lib.commit_file("lib.txt", "base\n", "base");
    const std::string mine = lib.commit_file("lib.txt", "mine\n", "mine");
    lib.git({"checkout", "-q", "-b", "other", base});
    const std::string theirs = lib.commit_file("lib.txt", "theirs\n", "theirs");
    TempRepo top("top");
    top.git({"submodule", "add", "-q", lib.path(), "libs/core"});
    auto move_to = [&](const std::string& commit, const std::string& message) {
        run_program({"git", "checkout", "-q", commit}, top.file("libs/core"));
        top.git({"add", "libs/core"});
        top.git({"commit", "-qm", message});
    };
    move_to(base, "base");
    top.branch("topic");
    top.checkout("topic");
    move_to(theirs, "theirs");
    top.checkout("main");
    move_to(mine, "mine");
    ASSERT_NE(top.try_git({"merge", "topic"}).exit_code, 0);
    const Json at{{"path", top.path()}};
    const Json conflicted = call_ok("get_working_dir_status", at)["conflicted"];
    ASSERT_EQ(conflicted.size(), 1u);
    EXPECT_EQ(conflicted[0]["conflict_content"], "submodule");
    const std::string stages = top.git({"ls-files", "-u"});
    // Staged as it stands, the submodule would record mine, which it still has checked out.
    EXPECT_EQ(call_ok("mark_resolved_question", Json{{"path", top.path()}, {"filePath", "libs/core"}}), "mine_only");
    auto take = [&](const char* side) {
        return call_command("take_conflict_side", Json{{"path", top.path()}, {"filePath", "libs/core"}, {"side", side}});
    };

    top.write("libs/core/lib.txt", "edited inside\n");
    EXPECT_EQ(take("theirs").error(),
              "Nothing was changed: the submodule libs/core holds changes of its own, which checking out another commit "
              "in it could overwrite. Commit or stash them in the submodule, then take a side.");
    EXPECT_EQ(top.git({"ls-files", "-u"}), stages);
    run_program({"git", "checkout", "-q", "--", "lib.txt"}, top.file("libs/core"));

    EXPECT_TRUE(take("theirs").ok);
    EXPECT_EQ(top.git({"ls-files", "-s", "--", "libs/core"}), "160000 " + theirs + " 0\tlibs/core\n");
    EXPECT_EQ(run_program({"git", "rev-parse", "HEAD"}, top.file("libs/core")).out, theirs + "\n");
    EXPECT_EQ(top.git({"status", "--porcelain", "--", "libs/core"}), "M  libs/core\n");

    // A commit the submodule does not have: the conflict stays as git left it.
    top.git({"merge", "--abort"});
    const std::string unknown = lib.commit_file("lib.txt", "made after the clone\n", "later");
    top.checkout("topic");
    top.git({"update-index", "--cacheinfo", "160000," + unknown + ",libs/core"});
    top.git({"commit", "-qm", "a commit the clone lacks"});
    top.checkout("main");
    run_program({"git", "checkout", "-q", mine}, top.file("libs/core"));
    ASSERT_NE(top.try_git({"merge", "topic"}).exit_code, 0);
    const std::string before = top.git({"ls-files", "-u"});
    EXPECT_NE(take("theirs").error(), "");
    EXPECT_EQ(top.git({"ls-files", "-u"}), before);
    EXPECT_TRUE(take("ours").ok);
    EXPECT_EQ(top.git({"ls-files", "-s", "--", "libs/core"}), "160000 " + mine + " 0\tlibs/core\n");
}

}  // namespace
}  // namespace quorvane::testing
