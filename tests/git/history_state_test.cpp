// The history's change stamp reads the ".git" entry of a folder the user
// opened: whatever stands there, the read is small and never waits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "git/history_state.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(HistoryState, AGitEntryThatIsADevicePipeOrHugeFileIsNoRepository) {
    TempRepo folder{"not-a-repo", false};
    fs::create_symlink("/dev/zero", folder.file(".git"));
    EXPECT_FALSE(git::git_folders(folder.path()));
    fs::remove(folder.file(".git"));
    ASSERT_EQ(::mkfifo(folder.file(".git").c_str(), 0600), 0);
    EXPECT_FALSE(git::git_folders(folder.path()));  // returns at once: the pipe is never opened
    fs::remove(folder.file(".git"));
    folder.write(".git", "gitdir: " + std::string(1 << 20, 'a'));
    EXPECT_FALSE(git::git_folders(folder.path()));
    // A linked worktree's pointer file still leads to its folders.
    TempRepo main;
    main.commit_file("a.txt", "a\n", "first");
    auto linked = make_temp_dir("linked") / "tree";
    main.git({"worktree", "add", "-q", linked.string()});
    auto folders = git::git_folders(linked.string());
    ASSERT_TRUE(folders);
    EXPECT_EQ(fs::canonical(folders->common_dir), fs::canonical(main.file(".git")));
}

}  // namespace
}  // namespace quorvane::testing
