// The patch made from a file's two sides against the one cut from git's own diff.
#include "git/hunk_sides.hpp"

#include <gtest/gtest.h>

#include <random>

#include "git/hunk_patch.hpp"
#include "git/text.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

// The hunk's lines after its "@@" line.
std::string_view body_of(std::string_view hunk) { return hunk.substr(hunk.find('\n') + 1); }

std::string only_hunk_body(const std::string& patch) {
    SplitDiff split = split_diff_hunks(patch);
    return split.hunks.size() == 1 ? std::string(body_of(split.hunks[0])) : "<" + patch + ">";
}

// Lines of many shapes: repeated, blank, with trailing blanks, CR before the LF,
// bytes that are no UTF-8, and (at the end) no final LF.
std::string random_file(std::mt19937& random, const std::vector<std::string>& pool, std::size_t lines, bool final_lf) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += pool[random() % pool.size()];
        if (i + 1 < lines || final_lf) text += '\n';
    }
    return text;
}

std::string edited(std::mt19937& random, std::string text, const std::vector<std::string>& pool) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto lf = text.find('\n', start);
        lines.push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf + 1 - start));
        start = lf == std::string::npos ? text.size() : lf + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto roll = random() % 12;
        if (roll == 0) continue;                                     // removed
        if (roll == 1) out += pool[random() % pool.size()] + "\n";  // added before
        if (roll == 2) {
            out += pool[random() % pool.size()] + (lines[i].ends_with('\n') ? "\n" : "");  // replaced
            continue;
        }
        out += lines[i];
    }
    if (random() % 5 == 0 && !out.empty()) out.pop_back();  // the last LF taken away
    return out;
}

// Generated: random pairs of sides, diffed by git. Every hunk of git's diff, as the
// page shows it, is made from the sides into a patch whose hunk is git's own
// (header aside), or is left to the diff; it is left only where a working file's
// line holds a CR or bytes that are no UTF-8. Applied, the patch leaves the index
// as git's patch does. A line of the hunk edited on either side, while the header
// still stands, is never made into a patch.
TEST(HunkSides, EveryHunkOfGitsDiffIsMadeFromTheSidesAsGitCutsIt) {
    const std::vector<std::string> pool = {"alpha", "beta", "", "  indented", "trailing  ", "crlf\r", "\xe9t\xe9 \xff",
                                           "}", "{", "alpha", "beta", "gamma", "mid\rcr", "\xe6\x97\xa5\xe6\x9c\xac"};
    const char* paths[] = {"f.txt", "folder with space/f g.txt", "\xc3\xa9t\xc3\xa9/na\xc3\xafve.txt", "a-b_c.d"};
    int made = 0;
    int left = 0;
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const std::string path = paths[seed % 4];
        const std::string base = random_file(random, pool, 20 + random() % 60, random() % 4 != 0);
        const std::string work = edited(random, base, pool);
        const bool staged = seed % 3 == 0;
        TempRepo repo;
        repo.commit_file(path, base, "base");
        repo.write(path, work);
        if (staged) repo.git({"add", "--", path});
        std::vector<std::string> diff_args{"-c", "diff.suppressBlankEmpty=false", "diff", "--no-color", "--src-prefix=a/", "--dst-prefix=b/"};
        if (staged) diff_args.push_back("--cached");
        diff_args.insert(diff_args.end(), {"--", path});
        const std::string diff = repo.git(diff_args);
        SplitDiff split = split_diff_hunks(diff);
        for (std::size_t h = 0; h < split.hunks.size(); ++h) {
            SCOPED_TRACE("hunk " + std::to_string(h));
            const std::string_view hunk = split.hunks[h];
            const std::string header(hunk.substr(0, hunk.find('\n')));
            const auto lines = shown_hunk_lines(hunk);
            auto made_patch = patch_from_sides(path, header, lines, {base, work, !staged});
            const std::string expected = std::string(body_of(hunk)) + (hunk.ends_with('\n') ? "" : "\n");
            // A working file's line a conversion could have made: it holds a CR or bytes that are no UTF-8.
            bool convertible = false;
            for (std::size_t at = 0; at < expected.size();) {
                const auto lf = expected.find('\n', at);
                const std::string_view line = std::string_view(expected).substr(at, lf - at);
                if (line.starts_with('+') || line.starts_with(' '))
                    convertible = convertible || line.find('\r') != std::string_view::npos || !is_valid_utf8(line);
                at = lf + 1;
            }
            if (!made_patch) {
                EXPECT_TRUE(!staged && convertible) << hunk;
                ++left;
                continue;
            }
            ++made;
            EXPECT_EQ(only_hunk_body(*made_patch), expected);

            // Applied, it stages what git's own patch stages.
            const std::string applied_file = repo.file(".git/made.patch").string();
            auto index_after = [&](const std::string& patch) {
                repo.write(".git/made.patch", patch);
                repo.git({"read-tree", "HEAD"});
                if (staged) repo.git({"add", "--", path});
                std::vector<std::string> apply{"apply", "--cached", "--whitespace=nowarn"};
                if (staged) apply.push_back("-R");
                apply.push_back(applied_file);
                repo.git(apply);
                return repo.git({"show", ":" + path});
            };
            EXPECT_EQ(index_after(*made_patch), index_after(build_hunk_patch(diff, h, header).patch));

            // Any line of the hunk changed on one side is refused.
            const std::size_t pick = random() % lines.size();
            auto changed = lines;
            changed[pick] = changed[pick] + "x";
            EXPECT_FALSE(patch_from_sides(path, header, changed, {base, work, !staged}));
        }
    }
    // The generator makes both kinds.
    EXPECT_GT(made, 40);
    EXPECT_GT(left, 0);
}

TEST(HunkSides, RefusesWhatItCannotVouchFor) {
    const std::string old_side = "a\nb\nc\n";
    const std::string new_side = "a\nB\nc\n";
    const std::vector<std::string> lines = {" a", "-b", "+B", " c"};
    const HunkSides sides{old_side, new_side, true};
    ASSERT_TRUE(patch_from_sides("f.txt", "@@ -1,3 +1,3 @@", lines, sides));
    struct Case {
        const char* name;
        std::string path;
        std::string header;
        std::vector<std::string> lines;
        HunkSides sides;
    } cases[] = {
        {"a path git quotes", "tab\there.txt", "@@ -1,3 +1,3 @@", lines, sides},
        {"a moved header", "f.txt", "@@ -2,3 +2,3 @@", lines, sides},
        {"counts the lines do not fill", "f.txt", "@@ -1,4 +1,3 @@", lines, sides},
        {"no header", "f.txt", "@@ -1,3", lines, sides},
        {"a line without marker", "f.txt", "@@ -1,3 +1,3 @@", {" a", "-b", "", " c"}, sides},
        {"context that differs between the sides", "f.txt", "@@ -1,3 +1,3 @@", lines, {old_side, "a\nB\nc\r\n", false}},
        {"a CR in the working file", "f.txt", "@@ -1,3 +1,3 @@", {" a", "-b", "+B", " c"}, {old_side, "a\nB\r\nc\n", true}},
        {"a context line's missing LF on one side", "f.txt", "@@ -1,3 +1,3 @@", lines, {"a\nb\nc", new_side, true}},
        {"nothing at all", "f.txt", "@@ -1,0 +1,0 @@", {}, sides},
    };
    for (const auto& c : cases) EXPECT_FALSE(patch_from_sides(c.path, c.header, c.lines, c.sides)) << c.name;
}

}  // namespace
}  // namespace quorvane::git
