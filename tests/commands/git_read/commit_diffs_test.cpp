/*
 * Runs the diff commands against small repositories built by the tests and compares their JSON
 * replies with what the commits are known to contain. The commands cover a whole commit or the
 * index, a commit's file list, one file's diff, and that diff read in parts: a head reply gives a
 * token, and later calls use it to fetch the remaining lines. Several tests first set git
 * configuration that alters diff output, to show that the replies do not depend on it. One test
 * feeds the list parser raw text directly, and another records the git command lines instead of
 * the replies.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dispatch_call.hpp"
#include "git/commit_diff.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

// Builds one expected row of get_commit_files. Its status is git's single letter, such as "A" or
// "R", whereas the diff commands answer with words such as "added" or "renamed".
Json commit_file(const std::string& path, const std::string& status, int add, int del, bool binary = false) {
    return Json{{"path", path}, {"status", status}, {"additions", add}, {"deletions", del}, {"is_binary", binary}};
}

// User configuration that would change git's diff output if it were honoured.
void hostile_config(const TempRepo& repo) {
    // This drops the "a/" and "b/" prefixes from diff headers, and the next setting replaces them
    // with other letters; a parser that relies on the usual prefixes would misread the paths.
    repo.git({"config", "diff.noprefix", "true"});
    repo.git({"config", "diff.mnemonicPrefix", "true"});
    // "always" puts colour codes into the output even when it goes to a pipe.
    repo.git({"config", "color.ui", "always"});
    // Git would run the program "false" in place of its own diff, and that program prints nothing
    // and reports failure.
    repo.git({"config", "diff.external", "false"});
    // With rename detection off, a moved file would show up as one deletion and one addition.
    repo.git({"config", "diff.renames", "false"});
    repo.git({"config", "diff.upper.textconv", "tr a-z A-Z"});
    // The attributes live inside .git, so the upper-casing filter applies to .txt files without
    // adding a file to the commits or to the status.
    repo.write(".git/info/attributes", "*.txt diff=upper\n");
}

TEST(GetDiff, CommitStagedAndRoot) {
    TempRepo repo;
    std::string root = repo.commit_file("a.txt", "one\ntwo\n", "root");
    std::string second = repo.commit_file("a.txt", "one\n2\n", "second");
    hostile_config(repo);

    auto diff = call_ok("get_diff", {{"path", repo.path()}, {"commit", second}});
    ASSERT_EQ(diff["files"].size(), 1u);
    EXPECT_EQ(diff["files"][0]["path"], "a.txt");
    // Index 0 is the unchanged line "one". A removed line has a number on the old side and null on
    // the new side.
    EXPECT_EQ(diff["files"][0]["hunks"][0]["lines"][1],
              (Json{{"line_type", "remove"}, {"content", "two"}, {"old_line_no", 2}, {"new_line_no", nullptr}}));
    EXPECT_EQ(diff["stats"], (Json{{"files_changed", 1}, {"insertions", 1}, {"deletions", 1}}));

    // The root commit has no parent to compare with, so its file counts as added. A null isMerge
    // is accepted like an absent one.
    auto root_diff = call_ok("get_diff", {{"path", repo.path()}, {"commit", root}, {"isMerge", nullptr}});
    EXPECT_EQ(root_diff["files"][0]["status"], "added");

    // Without a commit the command compares the index with HEAD; nothing is staged yet, so the
    // reply is an empty list with zero totals rather than an error.
    EXPECT_EQ(call_ok("get_diff", {{"path", repo.path()}}),
              (Json{{"files", Json::array()}, {"stats", {{"files_changed", 0}, {"insertions", 0}, {"deletions", 0}}}}));
    repo.write("b.txt", "b\n");
    repo.git({"add", "b.txt"});
    // A null commit also means the staged changes, and isMerge does not alter that.
    auto staged = call_ok("get_diff", {{"path", repo.path()}, {"commit", nullptr}, {"isMerge", true}});
    ASSERT_EQ(staged["files"].size(), 1u);
    EXPECT_EQ(staged["files"][0]["path"], "b.txt");
    EXPECT_EQ(staged["files"][0]["hunks"][0]["lines"][0]["content"], "b");

    EXPECT_EQ(call_error("get_diff", {{"path", repo.path()}, {"commit", ""}}), "Invalid revision ''");
    EXPECT_EQ(call_error("get_diff", {{"path", repo.path()}, {"commit", "nosuch"}}).find("nosuch") != std::string::npos,
              true);
}

TEST(GetDiff, MergeCommitsAreShownAgainstTheFirstParent) {
    TempRepo repo;
    repo.commit_file("a.txt", "base\n", "base");
    repo.branch("topic");
    repo.commit_file("a.txt", "base\nmain\n", "main side");
    repo.checkout("topic");
    repo.commit_file("t.txt", "topic\n", "topic side");
    repo.checkout("main");
    // The merge is made while on main, so main is its first parent. That parent already has the
    // new line in a.txt, which leaves t.txt as the sole difference.
    std::string merge = repo.merge("topic");
    auto first_parent = call_ok("get_diff", {{"path", repo.path()}, {"commit", merge}, {"isMerge", true}});
    auto plain = call_ok("get_diff", {{"path", repo.path()}, {"commit", merge}, {"isMerge", false}});
    ASSERT_EQ(first_parent["files"].size(), 1u);
    EXPECT_EQ(first_parent["files"][0]["path"], "t.txt");
    // The isMerge flag changes nothing here: a merge is compared with its first parent even when
    // the caller says it is not one.
    EXPECT_EQ(plain, first_parent);
    EXPECT_EQ(call_ok("get_file_diff", {{"path", repo.path()}, {"commit", merge}, {"filePath", "t.txt"}})["status"], "added");
    EXPECT_EQ(call_ok("get_commit_files", {{"path", repo.path()}, {"commit", merge}}),
              (Json{commit_file("t.txt", "A", 1, 0)}));
}

TEST(GetCommitFiles, StatusesCountsRenamesAndBinaries) {
    TempRepo repo;
    std::string root = repo.commit_file("src/a.txt", "1\n2\n3\n4\n5\n6\n", "root");
    EXPECT_EQ(call_ok("get_commit_files", {{"path", repo.path()}, {"commit", root}}),
              (Json{commit_file("src/a.txt", "A", 6, 0)}));
    repo.git({"mv", "src/a.txt", "src/b.txt"});
    // Six lines stay the same and a seventh is added, so the two paths are similar enough to pair
    // as a rename with one addition.
    repo.write("src/b.txt", "1\n2\n3\n4\n5\n6\n7\n");
    // The length is passed because the data starts with a NUL. That byte makes git treat the file
    // as binary, and its counts are then reported as 0.
    repo.write("img.bin", std::string("\0\1\2", 3));
    // Git normally quotes a name that contains a tab; the list has to give back the name itself.
    repo.write("tab\tname.txt", "t\n");
    hostile_config(repo);
    std::string second = repo.commit("rename");
    EXPECT_EQ(call_ok("get_commit_files", {{"path", repo.path()}, {"commit", second}}),
              (Json{commit_file("img.bin", "A", 0, 0, true), commit_file("src/b.txt", "R", 1, 0),
                    commit_file("tab\tname.txt", "A", 1, 0)}));
    EXPECT_TRUE(call_error("get_commit_files", {{"path", repo.path()}, {"commit", "nosuch"}}).find("nosuch") !=
                std::string::npos);
    // Git would take an argument that starts with a dash for an option, so such a revision is
    // refused by name.
    EXPECT_EQ(call_error("get_commit_files", {{"path", repo.path()}, {"commit", "-p"}}), "Invalid revision '-p'");
}

TEST(JoinCommitFiles, NumstatOrderAndMissingLetters) {
    std::string names("M\0a\0R087\0old\0new\0", 18);
    std::string stats("1\t2\ta\0-\t-\t\0old\0new\0+3\tx\tlone\0bad\0", 36);
    // The first text gives status letters and the second gives counts. A renamed file's count
    // record has an empty path field, followed by the old and the new name as separate fields.
    auto files = git::join_commit_files(names, stats);
    ASSERT_EQ(files.size(), 3u);
    // The rows follow the order of the counts text, and the status letters are looked up for them
    // by path.
    EXPECT_EQ(files[0].status, "M");
    EXPECT_EQ(files[0].deletions, 2u);
    EXPECT_EQ(files[1].path, "new");
    // The similarity score in "R087" is dropped, and the row is listed under its new path.
    EXPECT_EQ(files[1].status, "R");
    EXPECT_TRUE(files[1].is_binary);
    EXPECT_EQ(files[2].path, "lone");
    // "lone" has no entry among the letters, so it falls back to "M". Of its counts, "+3" is read
    // as 3 and "x", which is not a number, becomes 0. The field "bad" has no tabs and yields no
    // row.
    EXPECT_EQ(files[2].status, "M");
    EXPECT_EQ(files[2].additions, 3u);
    EXPECT_EQ(files[2].deletions, 0u);
}

TEST(GetFileDiff, BasesRootsRenamesAndUnchangedFiles) {
    TempRepo repo;
    std::string root = repo.commit_file("a.txt", "a\n", "root");
    auto root_diff = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", root}, {"filePath", "a.txt"}});
    EXPECT_EQ(root_diff["status"], "added");
    EXPECT_EQ(root_diff["additions"], 1);

    repo.write("moved.txt", "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n");
    repo.commit("eight lines");
    repo.remove("moved.txt");
    // One of eight lines changes from "l8" to "L8" during the move, so the expected result is a
    // rename with one addition and one deletion.
    repo.write("dir/renamed.txt", "l1\nl2\nl3\nl4\nl5\nl6\nl7\nL8\n");
    hostile_config(repo);
    std::string rename = repo.commit("rename and edit");
    // The request names just the new path. Git limited to that path would see a new file, so the
    // old name has to be found some other way for the reply to say "renamed".
    auto renamed = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", rename}, {"filePath", "dir/renamed.txt"}});
    EXPECT_EQ(renamed["status"], "renamed");
    EXPECT_EQ(renamed["old_path"], "moved.txt");
    EXPECT_EQ(renamed["additions"], 1);
    EXPECT_EQ(renamed["deletions"], 1);

    // The commit does not touch a.txt. That is no error: the reply is a "modified" record with no
    // hunks and zero counts.
    auto unchanged = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", rename}, {"filePath", "a.txt"},
                                          {"isMerge", true}});
    EXPECT_EQ(unchanged, (Json{{"path", "a.txt"}, {"status", "modified"}, {"additions", 0}, {"deletions", 0},
                               {"hunks", Json::array()}, {"old_path", nullptr}, {"is_binary", false}}));
    EXPECT_TRUE(call_error("get_file_diff", {{"path", repo.path()}, {"commit", "nosuch"}, {"filePath", "a.txt"}})
                    .find("nosuch") != std::string::npos);
}

// A link whose target changed is still a link in its record; a file's mode that did not change is given too.
TEST(GetFileDiff, AnUnchangedModeComesWithTheRecord) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "root");
    std::filesystem::create_symlink("a.txt", std::filesystem::path(repo.path()) / "link");
    repo.commit("a link");
    std::filesystem::remove(std::filesystem::path(repo.path()) / "link");
    // The new target b.txt does not exist, and need not: git stores a link as the text of its
    // target.
    std::filesystem::create_symlink("b.txt", std::filesystem::path(repo.path()) / "link");
    repo.write("a.txt", "b\n");
    std::string retarget = repo.commit("the link elsewhere");
    // 120000 is git's mode for a symbolic link and 100644 the one for an ordinary file.
    for (const auto& [file, mode] : {std::pair{"link", "120000"}, std::pair{"a.txt", "100644"}}) {
        auto diff = call_ok("get_file_diff", {{"path", repo.path()}, {"commit", retarget}, {"filePath", file}});
        EXPECT_EQ(diff["mode"], mode) << file;
        // old_mode would mark a change of mode, and here only the contents changed.
        EXPECT_FALSE(diff.contains("old_mode")) << file;
    }
}

// A long diff read in parts gives back exactly the lines of the whole diff, in order, whatever the part sizes.
TEST(GetFileDiffInParts, TheHeadAndThePartsMakeTheWholeDiff) {
    TempRepo repo;
    std::string text, changed;
    for (int i = 0; i < 300; ++i) {
        text += "line " + std::to_string(i) + "\n";
        changed += (i % 40 == 0 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    repo.commit_file("a.txt", text, "first");
    std::string second = repo.commit_file("a.txt", changed, "second");
    const Json args = {{"path", repo.path()}, {"commit", second}, {"filePath", "a.txt"}, {"isMerge", false}};
    Json whole = call_ok("get_file_diff", args);
    ASSERT_GT(whole["hunks"].size(), 2u);
    Json lines = Json::array();
    for (const auto& hunk : whole["hunks"])
        for (const auto& line : hunk["lines"]) lines.push_back(line);

    // The limit is larger than the diff, so the head holds the whole diff and a null rest says
    // there is nothing more to fetch.
    Json small = call_ok("get_file_diff_head", {{"path", repo.path()}, {"commit", second}, {"filePath", "a.txt"}, {"lineLimit", 5000}});
    EXPECT_EQ(small["diff"], whole);
    EXPECT_TRUE(small["rest"].is_null());

    // If git shows its usual three lines of context, the first hunk has 5 lines (one removed, one
    // added, three unchanged) and the next has 8. A head of 1 then stops inside the first hunk,
    // and heads of 7 and 10 stop inside the second.
    for (std::uint32_t head_lines : {1u, 7u, 10u}) {
        for (std::uint32_t part_lines : {1u, 3u, 8u, 1000u}) {
            SCOPED_TRACE(std::to_string(head_lines) + " then parts of " + std::to_string(part_lines));
            Json with_limit = args;
            with_limit["lineLimit"] = head_lines;
            Json head = call_ok("get_file_diff_head", with_limit);
            // The rest counts the lines still to fetch, not the lines of the whole diff.
            ASSERT_EQ(head["rest"]["lines"], lines.size() - head_lines);
            Json got = Json::array();
            for (std::size_t h = 0; h < head["diff"]["hunks"].size(); ++h) {
                Json headed = head["diff"]["hunks"][h];
                Json expected = whole["hunks"][h];
                // The line lists are removed from both copies before the comparison, because the
                // head may hold some or none of a hunk's lines while its header must already be
                // complete.
                for (auto* hunk : {&headed, &expected}) hunk->erase("lines");
                EXPECT_EQ(headed, expected) << "every hunk's header comes with the head";
                for (const auto& line : head["diff"]["hunks"][h]["lines"]) got.push_back(line);
            }
            int last_hunk = -1;
            // skip counts from the start of the whole diff, head included. After a head of 7,
            // parts of 3 are asked for at 7, 10, 13 and so on, and the last one may be shorter
            // than its limit.
            for (std::uint64_t skip = head_lines; skip < lines.size(); skip += part_lines) {
                Json part = call_ok("get_file_diff_lines", {{"token", head["rest"]["token"]}, {"skip", skip}, {"limit", part_lines}});
                for (const auto& piece : part["hunks"]) {
                    // A hunk cut by a part boundary continues in the next part under the same
                    // index, so the index may repeat but must not go back.
                    EXPECT_GE(piece["hunk"].get<int>(), last_hunk);
                    last_hunk = piece["hunk"].get<int>();
                    for (const auto& line : piece["lines"]) got.push_back(line);
                }
            }
            EXPECT_EQ(got, lines);
        }
    }
}

TEST(GetFileDiffInParts, AnUnknownTokenFailsWithAMessage) {
    // A token that no head gave out must fail with advice the user can follow, not with an empty
    // part.
    auto failure = call_error("get_file_diff_lines", {{"token", "diff-none"}, {"skip", 0}, {"limit", 10}});
    EXPECT_NE(failure.find("select the file again"), std::string::npos);
}

TEST(GetFileDiff, ArgumentListsFollowTheParentCount) {
    TempRepo repo;
    std::string root = repo.commit_file("a.txt", "a\n", "root");
    std::string second = repo.commit_file("a.txt", "b\n", "second");
    // Recording starts once the commits exist, so the list holds the calls made for the three
    // requests below.
    RecordingGit git;
    call_ok("get_file_diff", {{"path", repo.path()}, {"commit", root}, {"filePath", "a.txt"}});
    call_ok("get_file_diff", {{"path", repo.path()}, {"commit", second}, {"filePath", "a.txt"}});
    call_ok("get_file_diff", {{"path", repo.path()}, {"commit", second}, {"filePath", "a.txt"}, {"isMerge", true}});
    auto calls = git.calls();
    // Two git calls are expected per request. The diff itself is the second of each pair, at index
    // 1, 3 and 5.
    ASSERT_EQ(calls.size(), 6u);
    // A commit without a parent cannot be written as "parent commit", so diff-tree with --root
    // compares it with an empty tree.
    EXPECT_NE(calls[1].find(" diff-tree --root -p --no-commit-id "), std::string::npos) << calls[1];
    EXPECT_TRUE(calls[1].ends_with(root + " -- a.txt")) << calls[1];
    // "^" and "^1" both name the first parent; the second form is used when the caller sets
    // isMerge. The "--" keeps git from reading the path as a revision.
    EXPECT_TRUE(calls[3].ends_with(" " + second + "^ " + second + " -- a.txt")) << calls[3];
    EXPECT_TRUE(calls[5].ends_with(" " + second + "^1 " + second + " -- a.txt")) << calls[5];
}

}  // namespace
}  // namespace quorvane::testing
