/*
 * Checks that new folders are created for the owner alone and that an existing tree can be closed
 * to others. Modes are read back from the file system after each call.
 */
#include "platform/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

class PrivateFolder : public testing::DesktopTest {};

TEST_F(PrivateFolder, NewFoldersAreOwnerOnlyUnderAnyUmask) {
    // Mask 0777 is the hard case: it strips the owner's bits too, so a plain mkdir would leave
    // mode 0000 and the next level could not be created by an ordinary user.
    for (mode_t mask : {0000, 0022, 0077, 0777}) {
        auto folder = root / ("mask-" + std::to_string(mask)) / "a" / "b";
        const mode_t before = ::umask(mask);
        // The mask is restored before the assertions, as a failed ASSERT returns at once and would
        // leave it changed for later tests.
        auto error = create_private_folders(folder);
        ::umask(before);
        ASSERT_FALSE(error) << error.message();
        EXPECT_EQ(testing::mode_of(folder), 0700u) << mask;
        EXPECT_EQ(testing::mode_of(folder.parent_path()), 0700u) << mask;
    }
    // A folder that was there keeps its mode.
    ::chmod(home.c_str(), 0755);
    ASSERT_FALSE(create_private_folders(home / "new"));
    EXPECT_EQ(testing::mode_of(home), 0755u);
}

TEST_F(PrivateFolder, ATreeIsClosedToOthersWithoutFollowingLinks) {
    auto tree = root / "web";
    std::filesystem::create_directories(tree / "localstorage" / "deep");
    testing::write_text(tree / "localstorage" / "deep" / "store.sqlite3", "x");
    ::chmod((tree / "localstorage").c_str(), 0755);
    ::chmod((tree / "localstorage" / "deep" / "store.sqlite3").c_str(), 0644);
    testing::write_text(root / "outside", "y");
    ::chmod((root / "outside").c_str(), 0644);
    // chmod follows links, so a walk that applied it to this entry would change the outside file
    // from 0644.
    std::filesystem::create_symlink(root / "outside", tree / "link");

    // A false error code means success. Folders must end as 0700 and files as 0600, without the
    // execute bit.
    ASSERT_FALSE(make_tree_private(tree));
    EXPECT_EQ(testing::mode_of(tree), 0700u);
    EXPECT_EQ(testing::mode_of(tree / "localstorage"), 0700u);
    EXPECT_EQ(testing::mode_of(tree / "localstorage" / "deep"), 0700u);
    EXPECT_EQ(testing::mode_of(tree / "localstorage" / "deep" / "store.sqlite3"), 0600u);
    EXPECT_EQ(testing::mode_of(root / "outside"), 0644u) << "what a link names is left alone";
}

}  // namespace
}  // namespace quorvane::platform
