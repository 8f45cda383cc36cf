/*
 * Checks the line diff at three levels: the edit script over tokens, the splitting of text into
 * lines, and the finished comparison with its change types, line numbers and counts. The script is
 * tried on random token lists and measured against a longest common subsequence computed here on
 * its own, so it must be as short as possible as well as correct.
 */
#include "git/line_diff.hpp"

#include <gtest/gtest.h>

#include <random>

namespace quorvane::git {
namespace {

// The length of a longest common subsequence, by dynamic programming.
std::size_t lcs(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    // Index 0 stands for an empty prefix and stays zero in both rows, which is what lets the inner
    // loop read j - 1 at the start.
    std::vector<std::size_t> row(b.size() + 1, 0), prev(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j)
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        std::swap(row, prev);
    }
    // The last swap left the finished row in prev; with an empty a the loop never ran and this is
    // 0.
    return prev[b.size()];
}

TEST(DiffTokens, ShortestScriptThatRebuildsBothSides) {
    std::mt19937 random(7);
    const std::string_view alphabet[] = {"a\n", "b\n", "c\n", "d\n"};
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string_view> a(random() % 30), b(random() % 30);
        for (auto& t : a) t = alphabet[random() % 4];
        for (auto& t : b) t = alphabet[random() % 4];
        auto edits = diff_tokens(a, b);
        std::vector<std::string_view> old_side, new_side;
        std::size_t equal = 0;
        // Set by an insert and cleared by an equal token, so a removal that follows an insert
        // within one change fails.
        bool inserted_in_run = false;
        for (const auto& e : edits) {
            if (e.kind != EditKind::insert) old_side.push_back(a[e.old_index]);
            if (e.kind != EditKind::remove) new_side.push_back(b[e.new_index]);
            if (e.kind == EditKind::equal) {
                ++equal;
                EXPECT_EQ(a[e.old_index], b[e.new_index]);
                inserted_in_run = false;
            }
            if (e.kind == EditKind::insert) inserted_in_run = true;
            if (e.kind == EditKind::remove) {
                EXPECT_FALSE(inserted_in_run) << "removals come first in a change";
            }
        }
        ASSERT_EQ(old_side, a);
        ASSERT_EQ(new_side, b);
        // A script that rebuilds both sides has a.size() + b.size() - 2 * equal changes, so it is
        // shortest exactly when equal reaches the longest common subsequence.
        ASSERT_EQ(equal, lcs(a, b)) << "round " << round;
    }
}

TEST(SplitLineTokens, KeepsTerminators) {
    EXPECT_EQ(split_line_tokens("a\nb\r\nc\rd"), (std::vector<std::string_view>{"a\n", "b\r\n", "c\r", "d"}));
    EXPECT_TRUE(split_line_tokens("").empty());
}

TEST(CompareTexts, AddedFinalNewlineAndEmptySides) {
    auto result = compare_texts("f", "a\nb", "a\nb\n");
    // The tokens "b" and "b\n" differ by their terminator alone, so the line is both removed and
    // added while content, which leaves the terminator out, reads the same.
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[1].change_type, "removed");
    EXPECT_EQ(result.lines[1].content, "b");
    EXPECT_EQ(result.lines[2].change_type, "added");
    EXPECT_EQ(result.lines[2].content, "b");
    EXPECT_EQ(result.lines[2].line_no, 2u);
    EXPECT_TRUE(compare_texts("f", "", "").lines.empty());
    auto removed = compare_texts("f", "x\n", "");
    EXPECT_EQ(removed.deletions, 1u);
    EXPECT_EQ(removed.lines[0].line_no, 0u);
}

TEST(CompareTexts, LargeFilesStayFast) {
    std::string old_text, new_text;
    for (int i = 0; i < 200000; ++i) {
        old_text += "line " + std::to_string(i) + "\n";
        new_text += (i % 1000 == 0 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    auto result = compare_texts("big", old_text, new_text);
    // i % 1000 is 0 for 0, 1000, up to 199000, which makes 200 changed lines, each one removal and
    // one addition.
    EXPECT_EQ(result.additions, 200u);
    EXPECT_EQ(result.deletions, 200u);
}

}  // namespace
}  // namespace quorvane::git
