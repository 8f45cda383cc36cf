/*
 * Pins the exact JSON the git records turn into, the totals make_diff_result derives from its
 * files, and the words collect_first_words takes from a text. The JSON cases fill a record by
 * hand, convert it with Json, and compare single keys or the whole dump, so key order and nulls
 * count as much as the values.
 */
#include "git/records.hpp"

#include <gtest/gtest.h>

#include "lib/record_json.hpp"

namespace quorvane::git {
namespace {

TEST(Records, FileModesAreWrittenBothWhenTheyDifferElseAsTheOneMode) {
    FileDiff diff;
    diff.path = "link";
    EXPECT_FALSE(Json(diff).contains("mode"));
    diff.old_mode = "120000";
    diff.new_mode = "120000";
    auto unchanged = Json(diff);
    EXPECT_FALSE(unchanged.contains("old_mode"));
    EXPECT_EQ(unchanged["mode"], "120000");
    // With only new_mode left, the single key carries it: one known mode counts as no difference.
    diff.old_mode.reset();
    EXPECT_EQ(Json(diff)["mode"], "120000");  // a link added
    diff.old_mode = "100644";
    auto json = Json(diff);
    EXPECT_EQ(json["old_mode"], "100644");
    EXPECT_EQ(json["new_mode"], "120000");
    EXPECT_FALSE(json.contains("mode"));
}

TEST(Records, JsonKeysInOrderWithNullsAndEscapes) {
    FileDiff diff;
    // The tab and the quote must come out escaped, while the two bytes of the accented letter stay
    // raw UTF-8.
    diff.path = "x\t\"\xC3\xA9/";
    DiffHunk hunk;
    hunk.old_start = 1;
    hunk.old_lines = 0;
    hunk.new_start = 5;
    hunk.new_lines = 1;
    // An added line has no old number, which must show as null rather than as a missing key.
    hunk.lines.push_back(DiffLine{LineType::add, "x", std::nullopt, 5});
    diff.hunks.push_back(hunk);
    diff.additions = 1;
    EXPECT_EQ(Json(diff).dump(),
              "{\"path\":\"x\\t\\\"\xC3\xA9/\",\"status\":\"modified\",\"additions\":1,\"deletions\":0,\"hunks\":[{"
              "\"old_start\":1,\"old_lines\":0,\"new_start\":5,\"new_lines\":1,\"lines\":[{\"line_type\":\"add\","
              "\"content\":\"x\",\"old_line_no\":null,\"new_line_no\":5}]}],\"old_path\":null,\"is_binary\":false}");
    EXPECT_EQ(Json(make_diff_result({})).dump(),
              "{\"files\":[],\"stats\":{\"files_changed\":0,\"insertions\":0,\"deletions\":0}}");
    Commit merge{"h", "s", "m", "a", "e", "d", {"p1", "p2"}};
    EXPECT_EQ(Json(merge).dump(),
              "{\"hash\":\"h\",\"short_hash\":\"s\",\"message\":\"m\",\"author\":\"a\",\"author_email\":\"e\","
              "\"date\":\"d\",\"parents\":[\"p1\",\"p2\"]}");
    EXPECT_EQ(Json(Commit{}).at("parents").dump(), "[]");
    WorkingDirStatus status;
    status.staged.push_back({"a", "added", true});
    EXPECT_EQ(Json(status).dump(),
              "{\"staged\":[{\"path\":\"a\",\"status\":\"added\",\"staged\":true,\"conflicted\":false}],\"unstaged\":[],"
              "\"untracked\":[],\"conflicted\":[]}");
    EXPECT_EQ(Json(RepoInfo{"p", "n", "main", true}).dump(),
              "{\"path\":\"p\",\"name\":\"n\",\"current_branch\":\"main\",\"is_dirty\":true}");
    // Control bytes are escaped, in the short form where JSON has one, but 0x7f passes through
    // unchanged.
    EXPECT_EQ(Json(std::string("\x01\b\x7f")).dump(), "\"\\u0001\\b\x7f\"");
}

TEST(Records, StatsSumTheFiles) {
    std::vector<FileDiff> files(2);
    files[0].additions = 3;
    files[1].additions = 1;
    files[1].deletions = 2;
    auto result = make_diff_result(files);
    EXPECT_EQ(result.stats.files_changed, 2u);
    EXPECT_EQ(result.stats.insertions, 4u);
    EXPECT_EQ(result.stats.deletions, 2u);
}

TEST(CollectFirstWords, SkipsHeadingAndBlankLines) {
    // The 1 drops one heading line. Blank and whitespace-only lines then give no word, and the
    // rest of a line after its first word is ignored.
    EXPECT_EQ(collect_first_words("Listing tracked patterns\n    *.psd (.gitattributes)\n\n   \n\t*.uasset (x)\r\n", 1),
              (std::vector<std::string>{"*.psd", "*.uasset"}));
    EXPECT_TRUE(collect_first_words("only a heading\n", 1).empty());
    EXPECT_TRUE(collect_first_words("", 1).empty());
    // The ideographic space U+3000 ends a word too, and 0 keeps the first line.
    EXPECT_EQ(collect_first_words("a\u3000b\n", 0), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace quorvane::git
