/*
 * Checks, on diffs written out by hand, how a diff is split into its file header and hunks, how
 * one hunk becomes a patch of its own, and when that is refused. A request names a hunk by index
 * and may add the header it expects to find there. The two headers are compared in normalised
 * form, so the last test pins down the rule that the refusals in the second depend on.
 */
#include "git/hunk_patch.hpp"

#include <gtest/gtest.h>

namespace quorvane::git {
namespace {

const std::string header = "diff --git a/f.txt b/f.txt\nindex 1111111..2222222 100644\n--- a/f.txt\n+++ b/f.txt\n";

TEST(HunkPatch, SplitsHeaderAndHunksKeepingBytes) {
    std::string diff = header +
                       "@@ -1,2 +1,2 @@ fn\n-a\r\n+\xff\xfe\r\n ctx\r\n"
                       "@@ -9 +9 @@\n-x\n+y\n\\ No newline at end of file\n";
    SplitDiff split = split_diff_hunks(diff);
    EXPECT_EQ(split.header, header);
    ASSERT_EQ(split.hunks.size(), 2u);
    EXPECT_EQ(split.hunks[0], "@@ -1,2 +1,2 @@ fn\n-a\r\n+\xff\xfe\r\n ctx\r\n");
    EXPECT_EQ(split.hunks[1], "@@ -9 +9 @@\n-x\n+y\n\\ No newline at end of file\n");

    // The patch carries the CRs and the raw bytes as git printed them.
    HunkPatch patch = build_hunk_patch(diff, 0, "@@ -1,2 +1,2 @@");
    // An empty error means success, so it is checked before the patch is used.
    ASSERT_EQ(patch.error, "");
    EXPECT_EQ(patch.patch, header + "@@ -1,2 +1,2 @@ fn\n-a\r\n+\xff\xfe\r\n ctx\r\n");
    // The last hunk ends with exactly one LF; a missing final LF is supplied.
    EXPECT_EQ(build_hunk_patch(diff, 1, std::nullopt).patch, header + std::string(split.hunks[1]));
    EXPECT_EQ(build_hunk_patch(header + "@@ -1 +1 @@\n-a\n+b", 0, std::nullopt).patch,
              header + "@@ -1 +1 @@\n-a\n+b\n");
}

// The order of the checks shows in the table: a diff without hunks reports no changes even for
// index 3, while index 1 of a one-hunk diff reports the hunk gone. Without an expected header the
// comparison is skipped.
TEST(HunkPatch, RefusesStaleRequests) {
    std::string diff = header + "@@ -5 +5 @@ section\n-a\n+b\n";
    struct Case {
        std::string diff;
        std::size_t index;
        std::optional<std::string> expected;
        std::string_view error;
    } cases[] = {
        {"", 0, std::nullopt, no_changes_message},
        {"diff --git a/b.bin b/b.bin\nBinary files a/b.bin and b/b.bin differ\n", 3, std::nullopt, no_changes_message},
        {diff, 1, std::nullopt, hunk_gone_message},
        {diff, 0, "@@ -5,2 +5,2 @@", hunk_changed_message},
        {diff, 0, "@@ -5,1 +5,1 @@", ""},
        {diff, 0, "  @@ -5,1 +5,1 @@ other section  ", ""},
        {diff, 0, std::nullopt, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(build_hunk_patch(c.diff, c.index, c.expected).error, c.error) << c.diff;
}

// A left-out count means 1, so "-5" becomes "-5,1", while a written 0 stays. Text after the
// closing "@@" is dropped, and input that is no complete header comes back as it was.
TEST(HunkPatch, NormalisesHeaders) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"@@ -5 +5 @@ int main()", "@@ -5,1 +5,1 @@"},
        {"@@ -0,0 +1 @@", "@@ -0,0 +1,1 @@"},
        {"\t@@ -1,3 +1,4 @@\r", "@@ -1,3 +1,4 @@"},
        {"@@", "@@"},
        {"@@ -1,2 +1,2", "@@ -1,2 +1,2"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_hunk_header(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quorvane::git
