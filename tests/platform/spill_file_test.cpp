#include "platform/spill_file.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/desktop_test_env.hpp"
#include "platform/known_folders.hpp"

namespace quorvane::platform {
namespace {

using SpillFileTest = testing::DesktopTest;

// Pieces of every size, read back in a shuffled order, come back byte for byte;
// the file has no name in its folder at any time, and nothing past its end can be read.
TEST_F(SpillFileTest, PiecesComeBackByteForByteFromANamelessFile) {
    env.set("XDG_CACHE_HOME", (root / "cache").string());
    auto file = SpillFile::create();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(std::filesystem::is_directory(root / "cache" / application_identifier));
    EXPECT_EQ(testing::mode_of(root / "cache" / application_identifier), 0700u);
    EXPECT_TRUE(testing::names_in(root / "cache" / application_identifier).empty());

    std::mt19937 rnd(3);
    std::vector<std::pair<std::uint64_t, std::string>> pieces;
    for (int i = 0; i < 200; ++i) {
        std::string piece(rnd() % 3 ? rnd() % 300 : rnd() % 300000, '\0');
        for (char& c : piece) c = static_cast<char>(rnd());
        auto at = file->append(piece.data(), piece.size());
        ASSERT_TRUE(at);
        pieces.emplace_back(*at, std::move(piece));
    }
    std::shuffle(pieces.begin(), pieces.end(), rnd);
    for (const auto& [at, piece] : pieces) {
        std::string back(piece.size(), '\0');
        ASSERT_TRUE(file->read(at, back.data(), back.size()));
        ASSERT_EQ(back, piece);
    }
    char byte = 0;
    EXPECT_FALSE(file->read(file->size(), &byte, 1));
    EXPECT_TRUE(testing::names_in(root / "cache" / application_identifier).empty());
}

TEST_F(SpillFileTest, AFolderThatCannotHoldFilesGivesNone) {
    EXPECT_EQ(SpillFile::create_in(root / "missing"), nullptr);
    EXPECT_EQ(SpillFile::create_in({}), nullptr);
    testing::write_text(root / "a file", "x");
    EXPECT_EQ(SpillFile::create_in(root / "a file"), nullptr);
}

}  // namespace
}  // namespace quorvane::platform
