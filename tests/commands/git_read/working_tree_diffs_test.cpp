/*
 * Runs the diff commands through the dispatcher on real temporary repositories and checks both the
 * JSON diffs and the raw patch text. The tests make the commit, the index and the working tree
 * differ, ask for one comparison at a time, and look for lines that belong to it and for lines
 * that must stay out. A long diff is also read in parts, where a token from the head leads the
 * later calls to the remaining lines. The last test reads while a folder is being exchanged for a
 * link, so it checks what may not appear instead of one fixed reply.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dispatch_call.hpp"
#include "support/folder_swapper.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

TEST(GetLocalFileDiff, StagedAndUnstagedParts) {
    TempRepo repo;
    repo.commit_file("a.txt", "one\ntwo\n", "base");
    repo.write("a.txt", "one\ntwo\nthree\n");
    // Nothing was added to the index, so the new third line is a change between index and working
    // tree, and only the unstaged reading has it.
    auto unstaged = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "a.txt"}, {"staged", false}});
    ASSERT_EQ(unstaged["files"].size(), 1u);
    EXPECT_EQ(unstaged["stats"]["insertions"], 1);
    auto staged = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "a.txt"}, {"staged", true}});
    // An empty comparison is still a complete object with zeroed totals, not null or an error, so
    // callers can read the stats without a check.
    EXPECT_EQ(staged, (Json{{"files", Json::array()},
                            {"stats", {{"files_changed", 0}, {"insertions", 0}, {"deletions", 0}}}}));
    // Leaving out the staged flag is an error that names the key; there is no silent default to
    // one of the two comparisons.
    EXPECT_NE(call_error("get_local_file_diff", {{"path", repo.path()}, {"filePath", "a.txt"}}).find("staged"),
              std::string::npos);

    auto patch = call_ok("get_file_patch", {{"path", repo.path()}, {"filePath", "a.txt"}, {"staged", false}});
    EXPECT_TRUE(patch.get<std::string>().starts_with("diff --git a/a.txt b/a.txt\n")) << patch;
    EXPECT_NE(patch.get<std::string>().find("+three\n"), std::string::npos);
}

// A long working-tree diff comes in parts: the head with the whole diff's totals, then its lines.
TEST(GetLocalFileDiff, InPartsTheHeadAndTheLinesMakeTheWholeDiff) {
    TempRepo repo;
    std::string text, changed;
    for (int i = 0; i < 200; ++i) {
        // The lines whose index divides by 30 (0, 30, 60 and so on to 180) are replaced, which
        // makes seven changes far enough apart to fall into separate hunks under git's usual three
        // lines of context.
        text += "line " + std::to_string(i) + "\n";
        changed += (i % 30 == 0 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    repo.commit_file("a.txt", text, "base");
    repo.write("a.txt", changed);
    for (bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "staged" : "unstaged");
        // The unstaged pass has to come first: adding the file moves the same change into the
        // index, after which the unstaged diff would be empty.
        if (staged) repo.git({"add", "a.txt"});
        const Json args = {{"path", repo.path()}, {"filePath", "a.txt"}, {"staged", staged}};
        Json whole = call_ok("get_local_file_diff", args);
        // The whole diff's lines in one flat list, in hunk order, are the yardstick against which
        // the parts are later put together.
        Json expected = Json::array();
        for (const auto& hunk : whole["files"][0]["hunks"])
            for (const auto& line : hunk["lines"]) expected.push_back(line);

        Json small = args;
        // The two texts have 400 lines between them, so a limit of 5000 can't be reached: the head
        // is then the whole diff and the rest is null.
        small["lineLimit"] = 5000;
        EXPECT_EQ(call_ok("get_local_file_diff_head", small), (Json{{"diff", whole}, {"rest", nullptr}}));

        Json limited = args;
        limited["lineLimit"] = 9;
        Json head = call_ok("get_local_file_diff_head", limited);
        EXPECT_EQ(head["diff"]["stats"], whole["stats"]);
        // The limit cuts lines, not hunks: the head keeps an entry for every hunk, including those
        // whose lines all fall after the ninth.
        ASSERT_EQ(head["diff"]["files"][0]["hunks"].size(), whole["files"][0]["hunks"].size());
        Json got = Json::array();
        for (const auto& hunk : head["diff"]["files"][0]["hunks"])
            for (const auto& line : hunk["lines"]) got.push_back(line);
        EXPECT_EQ(got.size(), 9u);
        ASSERT_EQ(head["rest"]["lines"], expected.size() - 9);
        // The skip value counts from the start of the whole diff, not from the end of the head, so
        // the parts begin at 9, 19, 29 and so on, and the last may hold fewer than ten lines.
        for (std::size_t skip = 9; skip < expected.size(); skip += 10) {
            Json part = call_ok("get_file_diff_lines", {{"token", head["rest"]["token"]}, {"skip", skip}, {"limit", 10}});
            for (const auto& piece : part["hunks"])
                for (const auto& line : piece["lines"]) got.push_back(line);
        }
        // Comparing the joined list with the flat one catches a line that is lost, repeated or out
        // of order where two parts meet.
        EXPECT_EQ(got, expected);
    }
}

TEST(GetLocalFileDiff, AStagedRenameShowsItsRealChanges) {
    TempRepo repo;
    repo.commit_file("old.txt", "1\n2\n3\n4\n5\n6\n7\n8\n", "base");
    repo.git({"mv", "old.txt", "new.txt"});
    repo.write("new.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    repo.git({"add", "new.txt"});
    // The request names just the new path. A diff limited to that path alone would show an added
    // file of nine lines; one insertion and no deletion come out only if the old path takes part
    // in the comparison.
    auto staged = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "new.txt"}, {"staged", true}});
    ASSERT_EQ(staged["files"].size(), 1u);
    EXPECT_EQ(staged["files"][0]["status"], "renamed");
    EXPECT_EQ(staged["files"][0]["old_path"], "old.txt");
    EXPECT_EQ(staged["stats"]["insertions"], 1);
    EXPECT_EQ(staged["stats"]["deletions"], 0);
}

TEST(GetLocalFileDiff, PathsAreLiteralEvenWithALeadingDash) {
    TempRepo repo;
    repo.commit_file("-n", "x\n", "base");
    repo.commit_file("[ab].txt", "x\n", "brackets");
    repo.commit_file("a.txt", "x\n", "a");
    repo.write("-n", "y\n");
    repo.write("[ab].txt", "y\n");
    repo.write("a.txt", "y\n");
    // Git would take the first name for an option and the second for a pattern that also matches
    // a.txt, so the check for exactly one file catches both misreadings.
    for (const char* path : {"-n", "[ab].txt"}) {
        auto diff = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", path}, {"staged", false}});
        ASSERT_EQ(diff["files"].size(), 1u) << path;
        EXPECT_EQ(diff["files"][0]["path"], path);
    }
    // Two changed files would match this as a pattern, but no file has it as its literal name, so
    // the list is empty.
    auto glob = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", "*.txt"}, {"staged", false}});
    EXPECT_EQ(glob["files"], Json::array());
}

TEST(RawDiffs, StagedAndLocalChangeScopes) {
    TempRepo fresh;
    fresh.write("n.txt", "new\n");
    fresh.git({"add", "n.txt"});
    fresh.write("n.txt", "new\nmore\n");
    // This repository has no commit yet, so the full scope has no HEAD to compare with and must
    // still show the staged file as added.
    EXPECT_NE(call_ok("get_local_changes_diff", {{"path", fresh.path()}, {"scope", "all"}}).get<std::string>().find("+new"),
              std::string::npos);
    // Against the index, the first line is unchanged context and only the second is an addition.
    EXPECT_EQ(call_ok("get_local_changes_diff", {{"path", fresh.path()}, {"scope", "unstaged"}}).get<std::string>().find("+new\n"),
              std::string::npos);

    TempRepo repo;
    // A file called HEAD makes the bare word ambiguous to git, which could read it as a revision
    // or as a path.
    repo.commit_file("HEAD", "file named HEAD\n", "base");
    EXPECT_EQ(call_ok("get_staged_diff_raw", {{"path", repo.path()}}), "");
    repo.write("HEAD", "staged\n");
    repo.git({"add", "HEAD"});
    // Now the three states differ: the commit has the original text, the index has one line and
    // the working tree has two.
    repo.write("HEAD", "staged\nunstaged\n");
    std::string staged = call_ok("get_staged_diff_raw", {{"path", repo.path()}});
    EXPECT_NE(staged.find("+staged"), std::string::npos);
    EXPECT_EQ(call_ok("get_local_changes_diff", {{"path", repo.path()}, {"scope", "staged"}}), staged);
    std::string unstaged = call_ok("get_local_changes_diff", {{"path", repo.path()}, {"scope", "unstaged"}});
    EXPECT_NE(unstaged.find("+unstaged"), std::string::npos);
    // The added line "+unstaged" doesn't contain "+staged", since the plus sign is followed by a
    // different letter, so this search can't match by accident.
    EXPECT_EQ(unstaged.find("+staged"), std::string::npos);
    std::string all = call_ok("get_local_changes_diff", {{"path", repo.path()}, {"scope", "all"}});
    EXPECT_NE(all.find("+staged\n+unstaged"), std::string::npos) << all;
    // Scope names are case sensitive, and one that isn't recognised gives the same reply as the
    // full scope.
    EXPECT_EQ(call_ok("get_local_changes_diff", {{"path", repo.path()}, {"scope", "Staged"}}), all);
}

TEST(RangeDiffs, TwoDotAndThreeDot) {
    TempRepo repo;
    std::string base = repo.commit_file("a.txt", "a\n", "base");
    repo.branch("topic");
    // This commit comes after the branch point, so topic never contains main.txt; that is what
    // tells the two kinds of range apart.
    repo.commit_file("main.txt", "main moved on\n", "main");
    repo.checkout("topic");
    repo.commit_file("topic.txt", "topic work\n", "topic");

    EXPECT_EQ(call_ok("get_diff_range", {{"path", repo.path()}, {"fromRef", "main"}, {"toRef", "main"}}), "");
    std::string forward = call_ok("get_diff_range", {{"path", repo.path()}, {"fromRef", base}, {"toRef", "topic"}});
    std::string backward = call_ok("get_diff_range", {{"path", repo.path()}, {"fromRef", "topic"}, {"toRef", base}});
    EXPECT_NE(forward.find("+topic work"), std::string::npos);
    EXPECT_NE(backward.find("-topic work"), std::string::npos);

    std::string branch = call_ok("get_branch_diff", {{"path", repo.path()}, {"branch", "topic"}, {"base", "main"}});
    EXPECT_NE(branch.find("+topic work"), std::string::npos);
    // The branch diff starts at the commit both branches share, so work done on main since then is
    // left out.
    EXPECT_EQ(branch.find("main moved on"), std::string::npos);
    std::string range = call_ok("get_diff_range", {{"path", repo.path()}, {"fromRef", "main"}, {"toRef", "topic"}});
    // The range diff compares the two end states directly, so the file that exists only on main
    // appears as removed.
    EXPECT_NE(range.find("-main moved on"), std::string::npos);

    // Both names are unusable here; the message shows that the base is refused first, and in the
    // next call the starting ref.
    EXPECT_EQ(call_error("get_branch_diff", {{"path", repo.path()}, {"branch", "-b"}, {"base", "-a"}}),
              "Invalid revision '-a'");
    EXPECT_EQ(call_error("get_diff_range", {{"path", repo.path()}, {"fromRef", "-a"}, {"toRef", "-b"}}),
              "Invalid revision '-a'");
    EXPECT_FALSE(call("get_diff_range", {{"path", repo.path()}, {"fromRef", "nosuch"}, {"toRef", "main"}}).ok);
}

// git follows a folder swapped for a link between its look at a file and its
// read: no working-tree diff may show what the link leads to, whenever the swap
// falls, and each reads the folder again once it stays put.
TEST(WorkingTreeDiffs, NoneShowsAFileThroughAFolderSwappedForALink) {
    TempRepo repo;
    TempRepo outside{"outside", false};
    repo.commit_file("sub/f.txt", "mine\n", "base");
    repo.write("sub/f.txt", "mine changed\n");
    outside.write("f.txt", "theirs marker\n");
    struct Reader {
        const char* command;
        Json args;
    };
    const Reader readers[] = {
        {"get_local_changes_diff", {{"path", repo.path()}, {"scope", "all"}}},
        {"get_local_changes_diff", {{"path", repo.path()}, {"scope", "unstaged"}}},
        {"get_local_file_diff", {{"path", repo.path()}, {"filePath", "sub/f.txt"}, {"staged", false}}},
        {"get_file_patch", {{"path", repo.path()}, {"filePath", "sub/f.txt"}, {"staged", false}}},
    };
    for (const auto& reader : readers) {
        int read_through = 0;
        {
            // The swapper lives only in this inner block, so the later reading takes place after
            // it is gone.
            FolderSwapper swapper(repo.file("sub"), outside.path());
            // The moment of the swap can't be chosen, so forty calls give it many chances to fall
            // inside a read. A call may fail meanwhile; only the outside text counts against it.
            for (int i = 0; i < 40; ++i)
                if (call(reader.command, reader.args).value.dump().find("marker") != std::string::npos) ++read_through;
        }
        EXPECT_EQ(read_through, 0) << reader.command << " " << reader.args;
        auto settled = call(reader.command, reader.args);
        ASSERT_TRUE(settled.ok) << reader.command << ": " << settled.value;
        EXPECT_NE(settled.value.dump().find("mine changed"), std::string::npos) << reader.command << " " << settled.value;
    }
    // A folder that stays a link reads as its files deleted, never as the link's files.
    std::filesystem::rename(repo.file("sub"), repo.file("sub.kept"));
    std::filesystem::create_symlink(outside.path(), repo.file("sub"));
    for (const auto& reader : readers) {
        auto linked = call(reader.command, reader.args);
        ASSERT_TRUE(linked.ok) << reader.command << ": " << linked.value;
        EXPECT_EQ(linked.value.dump().find("marker"), std::string::npos) << reader.command;
        EXPECT_EQ(linked.value.dump().find("mine changed"), std::string::npos) << reader.command;
        // The committed text still shows as the deleted line, which proves that the reply is a
        // real diff and not just empty.
        EXPECT_NE(linked.value.dump().find("mine"), std::string::npos) << reader.command << " " << linked.value;
    }
}

}  // namespace
}  // namespace quorvane::testing
