/*
 * Checks on real folders that TreeWatch notices changes below the folders it was given and keeps
 * reporting them. Each case builds a tree, makes the watch, writes beside the tree, asks twice,
 * then makes one change and asks twice more. The tree is complete before the watch is made, so the
 * setup cannot count as a change.
 */
#include "platform/tree_watch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using TreeWatchTest = testing::DesktopTest;

// Every kind of change inside the tree, nested folders too, is seen; nothing else is.
TEST_F(TreeWatchTest, SeesEveryChangeInsideTheTreeAndNothingOutside) {
    const std::pair<const char*, std::function<void(const fs::path&)>> changes[] = {
        {"a file rewritten in place", [](auto& refs) { testing::write_text(refs / "heads/feature/a", "2\n"); }},
        {"a file added", [](auto& refs) { testing::write_text(refs / "heads/b", "1\n"); }},
        {"a file renamed over another", [](auto& refs) {
             testing::write_text(refs / "heads/main.lock", "2\n");
             fs::rename(refs / "heads/main.lock", refs / "heads/main");
         }},
        {"a file removed", [](auto& refs) { fs::remove(refs / "tags/v1"); }},
        {"a folder added", [](auto& refs) { fs::create_directories(refs / "remotes/origin"); }},
        {"a nested folder removed", [](auto& refs) { fs::remove_all(refs / "heads/feature"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The case's name is part of the path, so each case has a tree of its own and no removal
        // affects the next.
        const fs::path refs = root / name / "refs";
        fs::create_directories(refs / "heads/feature");
        fs::create_directories(refs / "tags");
        testing::write_text(refs / "heads/main", "1\n");
        testing::write_text(refs / "heads/feature/a", "1\n");
        testing::write_text(refs / "tags/v1", "1\n");
        TreeWatch watch({refs.string()});
        // Lies beside refs, so a watch that also covered the parent folder would report it.
        testing::write_text(root / name / "index", "outside the tree");
        EXPECT_TRUE(watch.unchanged());
        EXPECT_TRUE(watch.unchanged());
        change(refs);
        EXPECT_FALSE(watch.unchanged());
        EXPECT_FALSE(watch.unchanged()) << "a change is never forgotten";
    }
}

TEST_F(TreeWatchTest, AFolderNotThereIsLeftOutAndOneThatCannotBeReadIsNeverUnchanged) {
    fs::create_directories(root / "refs");
    // The second folder does not exist; the watch rests on the first alone.
    TreeWatch absent({(root / "refs").string(), (root / "reftable").string()});
    EXPECT_TRUE(absent.unchanged());
    testing::write_text(root / "file", "not a folder");
    TreeWatch not_a_folder({(root / "file").string()});
    // Nothing was altered here. What cannot be watched is answered as changed.
    EXPECT_FALSE(not_a_folder.unchanged());
}

}  // namespace
}  // namespace quorvane::platform
