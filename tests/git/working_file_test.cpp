// The containment check of working-tree reads, on real folders and links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "git/working_file.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(WorkingFile, OnlyFilesBelowTheRootOrTheRootFolderItselfPass) {
    fs::path root = git::canonical_path(make_temp_dir("root")).value();
    fs::create_directories(root / "sub");
    std::ofstream(root / "sub" / "a.txt") << "a";
    fs::path plain_file = root / "sub" / "a.txt";

    EXPECT_TRUE(git::check_inside_repository(root, plain_file).ok());
    EXPECT_TRUE(git::check_inside_repository(root, root).ok());  // the folder: callers say "is a directory"
    EXPECT_EQ(git::check_inside_repository(root, root.parent_path()).error(), "Path escapes the repository");
    EXPECT_EQ(git::check_inside_repository(root, root / ".GIT" / "config").error(),
              "Reading .git internals is not allowed");
    // A "root" that is a file (what a path cut at a NUL would name) is never read as itself.
    EXPECT_EQ(git::check_inside_repository(plain_file, plain_file).error(), "Path escapes the repository");
}

TEST(WorkingFile, ASiblingFolderWhoseNameStartsWithTheRootsIsOutside) {
    fs::path parent = git::canonical_path(make_temp_dir("siblings")).value();
    fs::path root = parent / "proj";
    fs::create_directories(root);
    fs::create_directories(parent / "proj-other");
    std::ofstream(parent / "proj-other" / "file") << "other";
    fs::create_symlink("../proj-other/file", root / "peer");
    fs::create_symlink("../proj-other", root / "peer-dir");

    for (const fs::path& inside : {root / "peer", root / "peer-dir" / "file", root / ".." / "proj-other" / "file"}) {
        fs::path file = git::canonical_path(inside).value();
        EXPECT_EQ(file, parent / "proj-other" / "file");
        EXPECT_EQ(git::check_inside_repository(root, file).error(), "Path escapes the repository") << inside;
    }
    // A root written with a trailing separator is no looser.
    EXPECT_EQ(git::check_inside_repository(root.string() + "/", parent / "proj-other" / "file").error(),
              "Path escapes the repository");
    EXPECT_EQ(git::check_inside_repository(root.string() + "/", parent / "proj-other").error(),
              "Path escapes the repository");
}

}  // namespace
}  // namespace quorvane::testing
