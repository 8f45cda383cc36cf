/*
 * Tests how a folder is recognized as a repository and how its name, branch, dirty flag and
 * unfinished operations are reported. The commands run against temporary repositories, and
 * operation states are mostly produced by writing git's own state files directly instead of
 * running the operation. Recorded or disabled git shows which answers must come from the file
 * system alone. The name rule is checked separately, as a plain function on path strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/dispatch_call.hpp"
#include "git/repository.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

TEST(OpenRepository, CleanDirtyDetachedAndUnborn) {
    TempRepo repo("my-repo");
    // No commit yet: the unborn branch's name, and HEAD is still symbolic.
    EXPECT_EQ(call_ok("open_repository", {{"path", repo.path()}}),
              (Json{{"path", repo.path()}, {"name", "my-repo"}, {"current_branch", "main"}, {"is_dirty", false}}));
    EXPECT_FALSE(call_ok("get_repo_state", {{"path", repo.path()}})["is_detached_head"]);

    repo.commit_file("a.txt", "a\n", "first");
    // The path is echoed exactly as given, trailing slash included, while the name ignores the
    // slash.
    auto info = call_ok("get_repo_info", {{"path", repo.path() + "/"}});
    EXPECT_EQ(info["path"], repo.path() + "/");
    EXPECT_EQ(info["name"], "my-repo");
    EXPECT_EQ(info["is_dirty"], false);
    // Compares the whole object, so a key added to or dropped from the reply fails here.
    EXPECT_EQ(call_ok("get_repo_state", {{"path", repo.path()}}),
              (Json{{"merge_in_progress", false}, {"rebase_in_progress", false}, {"am_in_progress", false}, {"cherry_pick_in_progress", false},
                    {"revert_in_progress", false}, {"is_detached_head", false}, {"merge_message", ""},
                    {"left_behind", Json::array()}}));

    repo.write("untracked.txt", "u\n");
    // An untracked file alone is enough to make the repository dirty.
    EXPECT_EQ(call_ok("get_repo_info", {{"path", repo.path()}})["is_dirty"], true);

    repo.git({"checkout", "-q", "--detach"});
    // With no branch checked out, this fixed label stands in for the branch name.
    EXPECT_EQ(call_ok("get_repo_info", {{"path", repo.path()}})["current_branch"], "HEAD (detached)");
    EXPECT_TRUE(call_ok("get_repo_state", {{"path", repo.path()}})["is_detached_head"]);
}

TEST(OpenRepository, NotARepositoryBeforeAnyGit) {
    auto dir = make_temp_dir("plain");
    RecordingGit git;
    for (const char* command : {"open_repository", "get_repo_info", "get_repo_state"})
        EXPECT_EQ(call_error(command, {{"path", dir.string()}}), "Not a valid git repository") << command;
    // The folder is judged without starting git, so an ordinary folder costs no process.
    EXPECT_TRUE(git.calls().empty());
}

TEST(RepositoryFolderState, SaysWhatStandsWhereARepositoryCouldNotBeOpened) {
    TempRepo repo;
    auto dir = make_temp_dir("plain");
    std::ofstream(dir / "file.txt") << "x";
    std::filesystem::create_symlink(repo.path(), dir / "link-to-repo");
    // A link is followed to its target. A path below a regular file counts as missing, not as
    // notFolder, because nothing exists at that path.
    const std::pair<std::string, const char*> cases[] = {
        {repo.path(), "repository"},
        {(dir / "link-to-repo").string(), "repository"},
        {dir.string(), "notRepository"},
        {(dir / "file.txt").string(), "notFolder"},
        {(dir / "moved-away").string(), "missing"},
        {(dir / "file.txt" / "below").string(), "missing"},
        {"", "missing"},
    };
    RecordingGit git;
    for (const auto& [path, state] : cases) EXPECT_EQ(call_ok("repository_folder_state", {{"path", path}}), state) << path;
    EXPECT_TRUE(git.calls().empty());
}

TEST(RepoState, OperationFlagsFromStateEntries) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    auto git_dir = std::filesystem::path(repo.path()) / ".git";
    // The folder's presence is enough to report a rebase; it needs no contents.
    std::filesystem::create_directories(git_dir / "rebase-apply");
    repo.write(".git/MERGE_HEAD", repo.rev("HEAD") + "\n");
    repo.write(".git/CHERRY_PICK_HEAD", repo.rev("HEAD") + "\n");
    // Inside a rebase, a merge or cherry-pick head is the rebase's own step.
    auto state = call_ok("get_repo_state", {{"path", repo.path()}});
    EXPECT_TRUE(state["rebase_in_progress"]);
    EXPECT_FALSE(state["merge_in_progress"]);
    EXPECT_FALSE(state["cherry_pick_in_progress"]);
    EXPECT_FALSE(state["revert_in_progress"]);
    // The two head files are still in place, so removing the rebase folder is what lets the merge
    // show.
    std::filesystem::remove_all(git_dir / "rebase-apply");
    state = call_ok("get_repo_state", {{"path", repo.path()}});
    EXPECT_FALSE(state["rebase_in_progress"]);
    EXPECT_TRUE(state["merge_in_progress"]);
    // With the merge head gone as well, the remaining cherry-pick head decides the state.
    std::filesystem::remove(git_dir / "MERGE_HEAD");
    state = call_ok("get_repo_state", {{"path", repo.path()}});
    EXPECT_FALSE(state["merge_in_progress"]);
    EXPECT_TRUE(state["cherry_pick_in_progress"]);

    // A linked worktree: git prints an absolute state path outside the worktree folder.
    auto linked = make_temp_dir("wt") / "linked";
    repo.git({"worktree", "add", "-q", linked.string()});
    auto worktree = TempRepo::at(linked);
    auto worktree_git_dir = repo.git({"-C", linked.string(), "rev-parse", "--absolute-git-dir"});
    // Drops the newline that ends git's output; left in, it would become part of the folder name
    // and the state file could not be created.
    worktree_git_dir.pop_back();
    { std::ofstream(std::filesystem::path(worktree_git_dir) / "REVERT_HEAD") << repo.rev("HEAD"); }
    // In a linked worktree .git is a file, not a folder, so looking for .git/REVERT_HEAD below the
    // worktree would find nothing.
    EXPECT_TRUE(call_ok("get_repo_state", {{"path", linked.string()}})["revert_in_progress"]);
}

TEST(RepoState, TheMessageGitPreparedForAMergeItsCommentsLeftOut) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    repo.branch("topic", "HEAD");
    repo.checkout("topic");
    repo.commit_file("a.txt", "topic\n", "on topic");
    repo.checkout("main");
    repo.commit_file("a.txt", "main\n", "on main");
    EXPECT_EQ(call_ok("get_repo_state", {{"path", repo.path()}})["merge_message"], "");
    // Both branches changed the same line, so the merge stops with a conflict and a failing exit
    // code, which try_git tolerates.
    repo.try_git({"merge", "--no-edit", "topic"});
    auto state = call_ok("get_repo_state", {{"path", repo.path()}});
    ASSERT_TRUE(state["merge_in_progress"]);
    EXPECT_EQ(state["merge_message"], "Merge branch 'topic'");
    // A message of the user's own beside git's commented list of conflicts.
    repo.write(".git/MERGE_MSG", "Merge topic into main\n\nBody line\n# Conflicts:\n#\ta.txt\n\n");
    // Comment lines and the blank lines at the end go, but the blank line between subject and body
    // stays.
    EXPECT_EQ(call_ok("get_repo_state", {{"path", repo.path()}})["merge_message"], "Merge topic into main\n\nBody line");
    // Not a message: a file far larger than any git prepares.
    repo.write(".git/MERGE_MSG", std::string(100 * 1024, 'x'));
    // At 102400 bytes the file is ignored altogether, not cut to a shorter message.
    EXPECT_EQ(call_ok("get_repo_state", {{"path", repo.path()}})["merge_message"], "");
}

TEST(RepoState, AnswersEvenWithoutGit) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    repo.write(".git/MERGE_HEAD", repo.rev("HEAD") + "\n");
    // Set only after the setup, which needs git itself. From here on no git program can be found.
    ScopedEnv no_git("PATH", "/nonexistent-folder");
    auto state = call_ok("get_repo_state", {{"path", repo.path()}});
    EXPECT_TRUE(state["merge_in_progress"]);
    // The branch main is checked out, yet this is true: the merge flag is read from a file, but
    // the detached flag depends on git and falls back to true when git cannot answer.
    EXPECT_TRUE(state["is_detached_head"]);
    // Only the beginning is compared, since the rest describes the system's own error.
    EXPECT_TRUE(call_error("get_repo_info", {{"path", repo.path()}}).starts_with("Failed to execute git: "));
}

TEST(RepositoryName, LastNormalComponent) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Backslashes separate components on every host. A trailing separator or "." is passed over,
    // so /projects/repo/. gives repo, but a final ".." or a bare root has no usable name and gives
    // unknown.
    const Case cases[] = {{"C:\\projects\\repo\\", "repo"}, {"C:\\", "unknown"}, {"/projects/repo/.", "repo"},
                          {"/projects/repo/..", "unknown"}, {"/", "unknown"}, {"repo", "repo"}, {"", "unknown"},
                          {"/a/b//", "b"}};
    for (const auto& c : cases) EXPECT_EQ(git::repository_name(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace quorvane::testing
