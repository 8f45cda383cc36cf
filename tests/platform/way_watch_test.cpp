/*
 * Checks that WayWatch notices when a name on the way to a watched file changes, and ignores
 * contents and neighbours. Each case rebuilds the tree, adds one way that exists and one whose
 * first folder is missing, makes a single change and looks once. The last test follows a way that
 * meets a link.
 */
#include "platform/way_watch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using WayWatchTest = testing::DesktopTest;

// A change of a name on the way to a watched file is seen, even when undone
// before the look; a change of anything else is not.
TEST_F(WayWatchTest, SeesTheWayToAFileChangeAndNothingElse) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool seen;
    } cases[] = {
        {"nothing", [](auto&) {}, false},
        {"a folder on the way swapped for a link and back",
         [this](auto& tree) {
             // The tree ends up just as it began, so comparing its state before and after would
             // show nothing; the renames themselves have to be noticed.
             fs::rename(tree / "a", tree / "a.kept");
             fs::create_symlink(root, tree / "a");
             fs::remove(tree / "a");
             fs::rename(tree / "a.kept", tree / "a");
         },
         true},
        {"a deeper folder on the way removed", [](auto& tree) { fs::remove_all(tree / "a/b"); }, true},
        {"the file replaced by a link", [this](auto& tree) {
             // The file's own name is the last part of the way and counts like the folders before
             // it.
             fs::remove(tree / "a/b/f.txt");
             fs::create_symlink(root / "home", tree / "a/b/f.txt");
         }, true},
        {"the missing folder on the other way made a link", [this](auto& tree) {
             // Belongs to the way "gone/x.txt": the missing name is watched for its appearance.
             fs::create_symlink(root, tree / "gone");
         }, true},
        {"the file rewritten in place", [](auto& tree) { testing::write_text(tree / "a/b/f.txt", "2\n"); }, false},
        {"another file beside it added and removed", [](auto& tree) {
             testing::write_text(tree / "a/b/g.txt", "1\n");
             fs::remove(tree / "a/b/g.txt");
         }, false},
        {"a folder off the way renamed", [](auto& tree) { fs::rename(tree / "c", tree / "d"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path tree = root / "tree";
        // The cases share one path, so what the last one left is cleared before the new watch is
        // made.
        fs::remove_all(tree);
        fs::create_directories(tree / "a/b");
        fs::create_directories(tree / "c");
        testing::write_text(tree / "a/b/f.txt", "1\n");
        WayWatch watch(tree);
        ASSERT_TRUE(watch.add("a/b/f.txt"));
        // A way that does not exist yet can be added all the same.
        ASSERT_TRUE(watch.add("gone/x.txt"));
        ASSERT_TRUE(watch.unchanged());
        c.change(tree);
        EXPECT_EQ(watch.unchanged(), !c.seen);
    }
}

// A folder that is a link already is not entered; the way ends there and its
// name stays watched.
TEST_F(WayWatchTest, AWayEndsAtALink) {
    const fs::path tree = root / "tree";
    fs::create_directories(root / "elsewhere");
    fs::create_directories(tree);
    testing::write_text(root / "elsewhere/f.txt", "1\n");
    fs::create_symlink(root / "elsewhere", tree / "a");
    WayWatch watch(tree);
    ASSERT_TRUE(watch.add("a/f.txt"));
    // Changes the folder behind the link, which the watch did not enter.
    testing::write_text(root / "elsewhere/g.txt", "1\n");
    EXPECT_TRUE(watch.unchanged());
    fs::remove(tree / "a");
    EXPECT_FALSE(watch.unchanged());
    // Asking did not use the change up.
    EXPECT_FALSE(watch.unchanged());
}

}  // namespace
}  // namespace quorvane::platform
