/*
 * Checks how the text of a drop becomes a folder path, and how such a path is put into a script
 * for the page. The fixture builds a real folder and file, because the answer depends on what is
 * on disk as well as on the text.
 */
#include "framework/dropped_folder.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quorvane::framework {
namespace {

namespace fs = std::filesystem;

class DroppedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvane-drop-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "my repo");
        std::ofstream(root_ / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }
    // GLib escapes the space in "my repo" as %20, so the tests also show that the path comes back
    // unescaped. The path must be absolute: for a relative one GLib returns null, which cannot
    // make a std::string.
    std::string uri(const fs::path& path) {
        gchar* text = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        std::string out(text);
        g_free(text);
        return out;
    }
    fs::path root_;
};

TEST_F(DroppedFolder, OneLocalFolderIsItsPathAndAnythingElseIsNothing) {
    const std::string folder = uri(root_ / "my repo");
    EXPECT_EQ(dropped_folder(folder + "\r\n"), (root_ / "my repo").string());
    EXPECT_EQ(dropped_folder("# comment\r\n" + folder), (root_ / "my repo").string());
    EXPECT_EQ(dropped_folder(uri(root_ / "file.txt") + "\r\n"), std::nullopt);
    // Both entries are existing folders, so only their number rules them out.
    EXPECT_EQ(dropped_folder(folder + "\r\n" + uri(root_) + "\r\n"), std::nullopt);
    EXPECT_EQ(dropped_folder("https://example.com/repo\r\n"), std::nullopt);
    EXPECT_EQ(dropped_folder(uri(root_ / "missing")), std::nullopt);
    EXPECT_EQ(dropped_folder(""), std::nullopt);
}

TEST(FolderDropScript, CarriesThePathAsJsonText) {
    EXPECT_EQ(folder_drop_script("/a/\"b\"</script>"),
              "window.dispatchEvent(new CustomEvent(\"quorvane:folder-drop\",{detail:{\"path\":\"/a/\\\"b\\\"</script>\"}}))");
}

}  // namespace
}  // namespace quorvane::framework
