/*
 * Checks that replace_file_contents swaps in new text under the right mode, leaves no temporary
 * file behind, and reports the stage at which it failed. Each case works in the fixture's folder
 * and compares contents, modes or the folder's list of names afterwards.
 */
#include "platform/replace_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/desktop_test_env.hpp"

namespace quorvane::platform {
namespace {

using ReplaceFile = testing::DesktopTest;
using testing::mode_of;
using testing::names_in;

TEST_F(ReplaceFile, NewFilesAreOwnerOnlyAndExistingFilesKeepTheirMode) {
    auto target = root / "settings.json";
    ASSERT_TRUE(replace_file_contents(target, "first").ok());
    EXPECT_EQ(testing::read_text(target), "first");
    EXPECT_EQ(mode_of(target), 0600u);

    ::chmod(target.c_str(), 0640);
    // The mode comes from the file being replaced: 0640 survives although a new file would get
    // 0600.
    ASSERT_TRUE(replace_file_contents(target, "second").ok());
    EXPECT_EQ(testing::read_text(target), "second");
    EXPECT_EQ(mode_of(target), 0640u);

    ReplaceFileOptions shared;
    // Applies where no file exists yet, as with report.md here.
    shared.new_file_mode = 0644;
    ASSERT_TRUE(replace_file_contents(root / "report.md", "# r", shared).ok());
    EXPECT_EQ(mode_of(root / "report.md"), 0644u);
}

TEST_F(ReplaceFile, TemporaryFilesAreUniqueAndNeverLeftBehind) {
    auto folder = root / "f";
    std::filesystem::create_directories(folder);
    ReplaceFileOptions options;
    options.temporary_prefix = "store.";
    options.temporary_suffix = ".json.tmp";
    // A file with the old fixed temporary name is someone else's: it is not touched.
    testing::write_text(folder / "store.json.tmp", "other writer");
    ASSERT_TRUE(replace_file_contents(folder / "store.json", "text", options).ok());
    // The temporary name must differ from the bare prefix and suffix joined, store.json.tmp, or
    // the other writer's file would be overwritten or removed.
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"store.json", "store.json.tmp"}));
    EXPECT_EQ(testing::read_text(folder / "store.json.tmp"), "other writer");

    // Renaming over a folder fails: the folder stays, and so does nothing else.
    std::filesystem::create_directories(folder / "taken.json" / "inside");
    auto failed = replace_file_contents(folder / "taken.json", "text", options);
    // The text could be written, so the failure belongs to the last step, the rename. The list of
    // names below shows that the temporary file was removed afterwards.
    EXPECT_EQ(failed.stage, ReplaceFileResult::Stage::finalize);
    EXPECT_EQ(failed.error.message(), "Is a directory");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"store.json", "store.json.tmp", "taken.json"}));

    auto missing_folder = replace_file_contents(root / "absent" / "x.json", "text", options);
    // The temporary file is made in the target's folder, which is missing here, so the write stage
    // already fails and the folder is not created.
    EXPECT_EQ(missing_folder.stage, ReplaceFileResult::Stage::write);
    EXPECT_EQ(missing_folder.error.message(), "No such file or directory");
}

}  // namespace
}  // namespace quorvane::platform
