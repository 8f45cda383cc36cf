/*
 * Feeds literal diff texts to the parser and checks the files, hunks and numbered lines it
 * returns, along with the path, mode and word helpers around it. A file begins at a "diff --git"
 * line, the headers after it settle path, status and modes, and each "@@" line opens a hunk that
 * takes the lines below it. Hand-written texts cover single rules. A generated test then compares
 * parsing a whole text with parsing what without_hunk_lines leaves of it, so the two must agree on
 * where hunks begin and end.
 */
#include "git/diff_parser.hpp"

#include <gtest/gtest.h>

#include "lib/record_json.hpp"

#include <random>

#include "git/text.hpp"

namespace quorvane::git {
namespace {

// One expected line of a hunk. A removed line has no new number and an added line no old one,
// which nullopt stands for.
struct L {
    LineType type;
    std::string content;
    std::optional<std::uint32_t> old_no, new_no;
};

// The size is asserted first because the loop indexes both lists. A failed ASSERT returns from
// this helper only, so the calling test goes on.
void expect_lines(const DiffHunk& hunk, const std::vector<L>& expected) {
    ASSERT_EQ(hunk.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(hunk.lines[i].line_type, expected[i].type) << i;
        EXPECT_EQ(hunk.lines[i].content, expected[i].content) << i;
        EXPECT_EQ(hunk.lines[i].old_line_no, expected[i].old_no) << i;
        EXPECT_EQ(hunk.lines[i].new_line_no, expected[i].new_no) << i;
    }
}

// The four numbers come in the order of a header "@@ -a,b +c,d @@"; they share one type, so the
// compiler does not notice a swapped pair.
void expect_ranges(const DiffHunk& h, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    EXPECT_EQ(h.old_start, a);
    EXPECT_EQ(h.old_lines, b);
    EXPECT_EQ(h.new_start, c);
    EXPECT_EQ(h.new_lines, d);
}

// Neither an index line, a "---"/"+++" pair nor a hunk header opens a file by itself, so hunk
// lines without a file before them are dropped.
TEST(ParseUnifiedDiff, EmptyAndHeaderlessTextsGiveNoFiles) {
    EXPECT_TRUE(parse_unified_diff("").empty());
    EXPECT_TRUE(parse_unified_diff("index 123..456\n--- a/x\n+++ b/x\n").empty());
    EXPECT_TRUE(parse_unified_diff("@@ -1 +1 @@\n-a\n+b\n").empty());
}

TEST(ParseUnifiedDiff, ModifiedFileWithLineNumbers) {
    auto files = parse_unified_diff(
        "diff --git a/src/x.c b/src/x.c\nindex 1..2 100644\n--- a/src/x.c\n+++ b/src/x.c\n@@ -1,3 +1,4 @@\n"
        " a\n-b\n+c\n+d\n e\n");
    ASSERT_EQ(files.size(), 1u);
    const auto& f = files[0];
    EXPECT_EQ(f.path, "src/x.c");
    EXPECT_EQ(f.status, "modified");
    EXPECT_EQ(f.additions, 2u);
    EXPECT_EQ(f.deletions, 1u);
    EXPECT_FALSE(f.old_path);
    ASSERT_EQ(f.hunks.size(), 1u);
    // A context line moves both counters, a removed line the old one and an added line the new
    // one. After "b" takes old 2 and "c" and "d" take new 2 and 3, "e" is old 3 and new 4.
    expect_ranges(f.hunks[0], 1, 3, 1, 4);
    expect_lines(f.hunks[0], {{LineType::context, "a", 1, 1},
                              {LineType::remove, "b", 2, std::nullopt},
                              {LineType::add, "c", std::nullopt, 2},
                              {LineType::add, "d", std::nullopt, 3},
                              {LineType::context, "e", 3, 4}});
}

TEST(ParseUnifiedDiff, AddedDeletedRenamedCopiedAndBinaryFiles) {
    auto files = parse_unified_diff(
        "diff --git a/n.txt b/n.txt\nnew file mode 100644\n--- /dev/null\n+++ b/n.txt\n@@ -0,0 +1,2 @@\n+x\n+y\n"
        "diff --git a/old.txt b/old.txt\ndeleted file mode 100644\n--- a/old.txt\n+++ /dev/null\n@@ -1 +0,0 @@\n-z\n"
        "diff --git a/a.txt b/b.txt\nsimilarity index 90%\nrename from a.txt\nrename to b.txt\n--- a/a.txt\n"
        "+++ b/other.txt\n@@ -1 +1 @@\n-p\n+q\n"
        "diff --git a/c.txt b/d.txt\ncopy from c.txt\ncopy to d.txt\n"
        "diff --git a/i.png b/i.png\nindex 1..2 100644\nBinary files a/i.png and b/i.png differ\n");
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].path, "n.txt");
    EXPECT_EQ(files[0].status, "added");
    // A new file has no old side, so its header counts from 0,0 and its two lines are new 1 and 2.
    expect_ranges(files[0].hunks.at(0), 0, 0, 1, 2);
    // The "+++ /dev/null" of a deletion must not become the path; the entry keeps the name the
    // file had.
    EXPECT_EQ(files[1].path, "old.txt");
    EXPECT_EQ(files[1].status, "deleted");
    EXPECT_EQ(files[1].deletions, 1u);
    EXPECT_EQ(files[2].status, "renamed");
    EXPECT_EQ(files[2].old_path, "a.txt");
    // "rename to" decides the path: the later "+++ b/other.txt" differs on purpose and must not
    // replace b.txt.
    EXPECT_EQ(files[2].path, "b.txt");
    EXPECT_EQ(files[3].status, "copied");
    EXPECT_EQ(files[3].old_path, "c.txt");
    EXPECT_EQ(files[3].path, "d.txt");
    EXPECT_TRUE(files[4].is_binary);
    EXPECT_TRUE(files[4].hunks.empty());
    // Hunks stay with their own file.
    EXPECT_EQ(files[0].hunks.size(), 1u);
    EXPECT_EQ(files[1].hunks.size(), 1u);
}

TEST(ParseUnifiedDiff, HunkHeaderRanges) {
    struct Case {
        const char* header;
        std::uint32_t a, b, c, d;
    };
    // A count left out is 1, and a number that cannot be read falls back to 1, as does 4294967296,
    // one past the largest 32-bit value. In "-1,2,9" the third number is ignored, and a doubled
    // sign as in "++3,4" still reads as 3,4.
    const Case cases[] = {
        {"@@ -5 +7 @@", 5, 1, 7, 1},
        {"@@ -x,y +7,2 @@", 1, 1, 7, 2},
        {"@@ -1,2,9 ++3,4 @@", 1, 2, 3, 4},
        {"@@ -4294967295,4294967296 +0,0 @@", 4294967295u, 1, 0, 0},
        {"@@", 1, 1, 1, 1},
        // The function context after the closing "@@" is the user's text, not ranges.
        {"@@ -10,4 +10,5 @@ -- note", 10, 4, 10, 5},
        {"@@ -10,4 +10,5 @@ int f(-1, +2)", 10, 4, 10, 5},
    };
    for (const auto& c : cases) {
        // The header is the last line of the text, so a hunk must exist even when no lines follow
        // it.
        std::string text = std::string("diff --git a/f b/f\n") + c.header + "\n";
        auto files = parse_unified_diff(text);
        ASSERT_EQ(files.size(), 1u) << c.header;
        ASSERT_EQ(files[0].hunks.size(), 1u) << c.header;
        SCOPED_TRACE(c.header);
        expect_ranges(files[0].hunks[0], c.a, c.b, c.c, c.d);
    }
}

TEST(ParseUnifiedDiff, HunkLineKinds) {
    auto files = parse_unified_diff(
        "diff --git a/f b/f\n@@ -1,3 +1,3 @@\n-a\n\\ No newline at end of file\n+a\n\n--- not a header\n"
        "+++ nor this\n\xC3\xA9t\xC3\xA9\r\n");
    ASSERT_EQ(files.size(), 1u);
    expect_lines(files[0].hunks.at(0), {{LineType::remove, "a", 1, std::nullopt},
                                        {LineType::add, "a", std::nullopt, 1},
                                        {LineType::context, "", 2, 2},
                                        {LineType::remove, "-- not a header", 3, std::nullopt},
                                        {LineType::add, "++ nor this", std::nullopt, 3},
                                        {LineType::context, "t\xC3\xA9", 4, 4}});
    // The "---" and "+++" lines inside the hunk must not rename the file.
    EXPECT_EQ(files[0].path, "f");
}

TEST(ParseUnifiedDiff, QuotedAndUnusualPaths) {
    auto quoted = parse_unified_diff("diff --git \"a/t\\303\\244st.txt\" \"b/t\\303\\244st.txt\"\n");
    ASSERT_EQ(quoted.size(), 1u);
    // Git writes bytes outside ASCII as octal escapes in quoted names: \303\244 is C3 A4, the
    // UTF-8 form of one letter.
    EXPECT_EQ(quoted[0].path, "t\xC3\xA4st.txt");
    auto spaced = parse_unified_diff("diff --git a/a b.txt b/a b.txt\n--- a/a b.txt\t\n+++ b/a b.txt\t\n");
    // Git ends a "---" or "+++" name that contains a space with a tab, which is not part of the
    // path.
    EXPECT_EQ(spaced.at(0).path, "a b.txt");
    EXPECT_EQ(parse_unified_diff("diff --git x y\n").at(0).path, "y");
    EXPECT_EQ(parse_unified_diff("diff --git\n").at(0).path, "unknown");
    auto invalid = parse_unified_diff("diff --git a/\xff b/\xff\n@@ -1 +1 @@\n+\xfe\n");
    // A byte that is not valid UTF-8 becomes U+FFFD, EF BF BD in UTF-8, in paths as well as in
    // line contents.
    EXPECT_EQ(invalid.at(0).path, "\xEF\xBF\xBD");
    EXPECT_EQ(invalid.at(0).hunks.at(0).lines.at(0).content, "\xEF\xBF\xBD");
}

TEST(ParseUnifiedDiff, LinesStayValidWhileACopyOfTheirHunkLives) {
    DiffHunk kept;
    {
        std::string text = "diff --git a/f b/f\n@@ -1,2 +1,2 @@\n-old\r\n+new\n context";
        auto files = parse_unified_diff(std::move(text));
        // The copied hunk outlives both the text and the list of files, so its lines must keep
        // their characters alive themselves. Views into text would dangle when the checks run
        // after this block.
        kept = files.at(0).hunks.at(0);
    }
    expect_lines(kept, {{LineType::remove, "old", 1, std::nullopt},
                        {LineType::add, "new", std::nullopt, 1},
                        {LineType::context, "context", 2, 2}});
}

TEST(ParseUnifiedDiff, CombinedDiffSectionsAreSkippedWhole) {
    // Lines of a combined diff have one sign column per parent, so read as ordinary hunk lines
    // they would give wrong contents and counts.
    const std::string combined =
        "diff --cc m.txt\nindex 1,2..3\n--- a/m.txt\n+++ b/m.txt\n@@@ -1,1 -1,1 +1,1 @@@\n- a\n +b\n++c\n";
    EXPECT_TRUE(parse_unified_diff(combined).empty());
    // After an ordinary file, the combined section is neither lines nor hunks of that file.
    auto files = parse_unified_diff("diff --git a/f b/f\n@@ -1 +1 @@\n-x\n+y\n" + combined +
                                    "diff --git a/g b/g\n@@ -1 +1 @@\n-1\n+2\n");
    // The skipped section ends at the next "diff --git" line, so g is read normally. The single
    // addition of f shows that "++c" was not counted for it.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "f");
    ASSERT_EQ(files[0].hunks.size(), 1u);
    EXPECT_EQ(files[0].hunks[0].lines.size(), 2u);
    EXPECT_EQ(files[0].additions, 1u);
    EXPECT_EQ(files[1].path, "g");
}

TEST(ParseUnifiedDiff, ModeChangesAndTypeChanges) {
    // chmod +x alone: no hunks, both modes kept.
    auto chmod = parse_unified_diff("diff --git a/run.sh b/run.sh\nold mode 100644\nnew mode 100755\n");
    ASSERT_EQ(chmod.size(), 1u);
    EXPECT_EQ(chmod[0].path, "run.sh");
    EXPECT_EQ(chmod[0].status, "modified");
    EXPECT_TRUE(chmod[0].hunks.empty());
    EXPECT_TRUE(mode_changed(chmod[0]));
    EXPECT_EQ(*chmod[0].old_mode, "100644");
    EXPECT_EQ(*chmod[0].new_mode, "100755");

    // A symbolic link replaced by a file is one change of one path with both sides' lines.
    auto typechange = parse_unified_diff(
        "diff --git a/link b/link\ndeleted file mode 120000\nindex 1..0\n--- a/link\n+++ /dev/null\n@@ -1 +0,0 @@\n-target.txt\n"
        "\\ No newline at end of file\n"
        "diff --git a/link b/link\nnew file mode 100644\nindex 0..2\n--- /dev/null\n+++ b/link\n@@ -0,0 +1 @@\n+now a file\n"
        "diff --git a/other b/other\nnew file mode 100644\n--- /dev/null\n+++ b/other\n@@ -0,0 +1 @@\n+x\n");
    // Deletion and creation of link join into one entry because the path is the same and the file
    // type differs, 120000 against 100644. The joined entry keeps a hunk and a count from each
    // side, and the added file after it stays apart.
    ASSERT_EQ(typechange.size(), 2u);
    EXPECT_EQ(typechange[0].path, "link");
    EXPECT_EQ(typechange[0].status, "modified");
    EXPECT_EQ(*typechange[0].old_mode, "120000");
    EXPECT_EQ(*typechange[0].new_mode, "100644");
    ASSERT_EQ(typechange[0].hunks.size(), 2u);
    EXPECT_EQ(typechange[0].additions, 1u);
    EXPECT_EQ(typechange[0].deletions, 1u);
    EXPECT_EQ(typechange[1].status, "added");
    // An added file has no old mode to compare with, so the mode in its header is not a change.
    EXPECT_FALSE(mode_changed(typechange[1]));

    // The index line gives the mode that did not change: a link whose target moved stays a link.
    auto retargeted = parse_unified_diff(
        "diff --git a/link b/link\nindex 1a2b..3c4d 120000\n--- a/link\n+++ b/link\n@@ -1 +1 @@\n-old.txt\n"
        "\\ No newline at end of file\n+new.txt\n\\ No newline at end of file\n"
        "diff --git a/dep b/dep\nindex 1a2b..3c4d 160000\n--- a/dep\n+++ b/dep\n@@ -1 +1 @@\n-Subproject commit 1a2b\n+Subproject commit 3c4d\n"
        "diff --git a/run.sh b/run.sh\nold mode 100644\nnew mode 100755\nindex 1a2b..3c4d\n--- a/run.sh\n+++ b/run.sh\n@@ -1 +1 @@\n-a\n+b\n");
    // The first two sections carry their mode at the end of the index line. The third has "old
    // mode" and "new mode" lines instead, and its index line ends without a mode.
    ASSERT_EQ(retargeted.size(), 3u);
    EXPECT_FALSE(mode_changed(retargeted[0]));
    EXPECT_EQ(unchanged_mode(retargeted[0]), "120000");
    EXPECT_EQ(retargeted[0].hunks.at(0).lines.size(), 2u);
    EXPECT_EQ(unchanged_mode(retargeted[1]), "160000");
    EXPECT_TRUE(mode_changed(retargeted[2]));
    EXPECT_EQ(*retargeted[2].new_mode, "100755");

    // A file deleted and another of the same type added under the same path stay two entries.
    auto same_type = parse_unified_diff(
        "diff --git a/f b/f\ndeleted file mode 100644\n--- a/f\n+++ /dev/null\n@@ -1 +0,0 @@\n-a\n"
        "diff --git a/f b/f\nnew file mode 100755\n--- /dev/null\n+++ b/f\n@@ -0,0 +1 @@\n+b\n");
    // 100644 and 100755 are both regular files; the executable bit alone does not make a type
    // change, so the two sections are not joined.
    EXPECT_EQ(same_type.size(), 2u);
}

TEST(ParseUnifiedDiff, LineEndingOnlyChangesAreMarkedOnTheirHunk) {
    auto files = parse_unified_diff(
        "diff --git a/n.txt b/n.txt\n--- a/n.txt\n+++ b/n.txt\n@@ -1,2 +1,2 @@\n-one\n-two\n+one\r\n+two\r\n"
        "@@ -9 +9 @@\n-nine\r\n+NINE\n"
        "@@ -20,2 +20,2 @@\n-a\r\n context\n+a\n");
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].hunks.size(), 3u);
    // Each removed line is compared with the added line in the same place, "one\n" with "one\r\n"
    // and "two\n" with "two\r\n". The texts are equal and only the ending differs, in the same
    // direction for both.
    EXPECT_EQ(files[0].hunks[0].line_endings_from, "LF");
    EXPECT_EQ(files[0].hunks[0].line_endings_to, "CRLF");
    EXPECT_EQ(files[0].hunks[0].lines[2].content, "one");  // the contents still leave the "\r" out
    EXPECT_TRUE(files[0].hunks[1].line_endings_from.empty());  // the text changed too
    EXPECT_TRUE(files[0].hunks[2].line_endings_from.empty());  // not paired: a context line lies between
    auto json = Json(files[0]);
    // The JSON form has line_endings only for a marked hunk; for the others the key is left out
    // rather than written empty.
    EXPECT_EQ(json["hunks"][0]["line_endings"], (Json{{"from", "LF"}, {"to", "CRLF"}}));
    EXPECT_FALSE(json["hunks"][1].contains("line_endings"));
}

TEST(UnquoteGitPath, CEscapes) {
    struct Case {
        std::string in, out;
    };
    // A lone quote is not a quoted name and comes back unchanged. An unknown escape such as \x
    // loses its backslash, and so does one with nothing after it. At most three octal digits are
    // read and the value is cut to a byte: in \4011, octal 401 is 257, which leaves 1, and the
    // last "1" is plain text.
    const Case cases[] = {
        {"plain", "plain"}, {"\"a\\tb\"", "a\tb"}, {"\"\\101\"", "A"}, {"\"\\x\"", "x"}, {"\"", "\""},
        {"\"a\\\"", "a"}, {"\"\\\"q\\\\\\n\"", "\"q\\\n"}, {"\"\\4011\"", "\x01" "1"}, {"\"\\3\"", "\x03"},
    };
    for (const auto& c : cases) EXPECT_EQ(unquote_git_path(c.in), c.out) << c.in;
}

TEST(CleanDiffPath, TrimsUnquotesAndDropsThePrefix) {
    EXPECT_EQ(clean_diff_path("  b/dir/f  ", "b/"), "dir/f");
    EXPECT_EQ(clean_diff_path("b", "b/"), "b");
    EXPECT_EQ(clean_diff_path("a/x", "b/"), "a/x");
    // White space goes first, then the quotes and escapes, and the prefix last; in the other order
    // the opening quote would hide "b/".
    EXPECT_EQ(clean_diff_path("\"b/q\\\"x\"\t", "b/"), "q\"x");
}

}  // namespace
}  // namespace quorvane::git

namespace quorvane::git {
namespace {

// Generated: texts of random lines of every kind the parser tells apart (file
// headers, extended headers, hunk headers, hunk lines that look like headers,
// CRLF endings, a last line without its newline). The files read from the text
// without its hunk lines are the files of the whole text, hunks and counts aside.
TEST(WithoutHunkLines, TheParserReadsTheSameFilesFromIt) {
    const char* pool[] = {
        "diff --git a/f.txt b/f.txt", "diff --git \"a/q\\tx\" \"b/q\\tx\"", "diff --cc m.txt", "diff --combined m.txt",
        "new file mode 100644", "deleted file mode 100755", "old mode 100644", "new mode 100755",
        "rename from old name.txt", "rename to new name.txt", "copy from c1", "copy to c2",
        "index 1234567..89abcde 100644", "Binary files a/b.bin and b/b.bin differ", "--- a/f.txt", "+++ b/f.txt",
        "--- /dev/null", "+++ /dev/null", "@@ -1,2 +1,3 @@ ctx", "@@@ -1 -1 +1 @@@", "@@ -5 +5 @@",
        "+added", "-removed", " context", "\\ No newline at end of file", "", "+++ b/evil", "--- a/evil",
        "+diff --git a/x b/x", " rename to y", "-new file mode 100644", "\xff\xfe bad bytes", "GIT binary patch",
    };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int lines = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < lines; ++i) {
            text += pool[random() % std::size(pool)];
            // Lines before the last get an ending, one in four of them "\r\n"; the last line goes
            // without one about half the time.
            if (i + 1 < lines || random() % 2) text += random() % 4 == 0 ? "\r\n" : "\n";
        }
        SCOPED_TRACE(text);
        auto whole = parse_unified_diff(text);
        auto headers = parse_unified_diff(without_hunk_lines(text));
        // Asserted because the loop indexes both lists with the same number.
        ASSERT_EQ(headers.size(), whole.size());
        for (std::size_t f = 0; f < whole.size(); ++f) {
            EXPECT_EQ(headers[f].path, whole[f].path);
            EXPECT_EQ(headers[f].old_path, whole[f].old_path);
            EXPECT_EQ(headers[f].status, whole[f].status);
            EXPECT_EQ(headers[f].is_binary, whole[f].is_binary);
            EXPECT_EQ(headers[f].old_mode, whole[f].old_mode);
            EXPECT_EQ(headers[f].new_mode, whole[f].new_mode);
            // The hunk headers stay in the reduced text, so the number of hunks must match.
            // Additions and deletions are not compared, since the lines they count are gone.
            EXPECT_EQ(headers[f].hunks.size(), whole[f].hunks.size());
        }
    }
}

TEST(SplitWords, SplitsAtEveryKindOfWhiteSpace) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // Unicode spaces split as well: U+00A0, U+3000 and U+2028. Bytes are judged as whole
    // characters: U+20AC begins with E2 like U+2028 but stays in its word, and a lone \x85 is no
    // space because U+0085 is written C2 85. Invalid bytes remain part of their word.
    const Case cases[] = {
        {"", {}},
        {" \t\r\n ", {}},
        {"@@ -1,2 +3,4 @@ f(x)", {"@@", "-1,2", "+3,4", "@@", "f(x)"}},
        {"a\xc2\xa0" "b\xe3\x80\x80" "c\xe2\x80\xa8" "d", {"a", "b", "c", "d"}},
        {"caf\xc3\xa9 \xff\xfe x\xe2\x82\xac", {"caf\xc3\xa9", "\xff\xfe", "x\xe2\x82\xac"}},
        {"\x0b" "v\x0c" "f\x85" "g", {"v", "f\x85" "g"}},
    };
    for (const auto& c : cases) {
        auto words = split_words(c.text);
        EXPECT_EQ(std::vector<std::string>(words.begin(), words.end()), c.words) << c.text;
    }
}

}  // namespace
}  // namespace quorvane::git
