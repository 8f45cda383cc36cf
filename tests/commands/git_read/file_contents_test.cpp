/*
 * Exercises the two commands that return file contents: one gives a file's bytes as base64, from a
 * revision or the working tree, and the other gives its lines marked as added, removed or
 * unchanged. Much of it concerns what must be refused, with the exact message: paths that leave
 * the repository, .git internals, folders, pipes, nested repositories, binary data and files over
 * the size cap. Symbolic links are treated differently by the two: the first resolves them, the
 * second compares the text of their target. Long files can also be read as a head and then in
 * parts, through a token.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "platform/path_style.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;
namespace fs = std::filesystem;

// Without a rev the key is left out altogether, which makes the command read the working tree.
Json read_args(const TempRepo& repo, const std::string& file, std::optional<std::string> rev = std::nullopt) {
    Json args{{"repoPath", repo.path()}, {"filePath", file}};
    if (rev) args["rev"] = *rev;
    return args;
}

TEST(ReadFileBase64, RevisionReads) {
    TempRepo repo;
    repo.commit_file("img/a.png", "abcd", "add");
    // This is a second commit, so HEAD~1 is a valid revision that does not contain b.txt yet.
    repo.commit_file("b.txt", "", "empty");
    // "\\" separates folders only in Windows paths; elsewhere "img\\a.png" is another file.
    const bool windows_paths = platform::host_path_style() == platform::PathStyle::windows;
    EXPECT_EQ(call_ok("read_file_base64", read_args(repo, windows_paths ? "img\\a.png" : "img/a.png", "HEAD")),
              "YWJjZA==");
    if (!windows_paths) {
        EXPECT_EQ(call_error("read_file_base64", read_args(repo, "img\\a.png", "HEAD")),
                  "'img\\a.png' does not exist at revision 'HEAD'");
    }
    EXPECT_EQ(call_ok("read_file_base64", read_args(repo, "b.txt", "HEAD")), "");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "b.txt", "HEAD~1")),
              "'b.txt' does not exist at revision 'HEAD~1'");
    // An unknown revision is told apart from a known revision that lacks the file, as in the check
    // above.
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "b.txt", "nosuch")),
              "Revision 'nosuch' was not found in this repository");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "b.txt", "")), "Invalid revision ''");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "../x", "HEAD")), "Path traversal ('..') is not allowed");
    // The folder exists but holds no repository, and that is reported before the question of the
    // file arises.
    EXPECT_EQ(call_error("read_file_base64", {{"repoPath", make_temp_dir("x").string()}, {"filePath", "a"}}),
              "Not a valid git repository");
    // A null rev reads the working tree.
    repo.write("b.txt", "ab");
    EXPECT_EQ(call_ok("read_file_base64", {{"repoPath", repo.path()}, {"filePath", "b.txt"}, {"rev", nullptr}}), "YWI=");
}

TEST(ReadFileBase64, WorkingTreeChecks) {
    TempRepo repo;
    repo.write("dir/f.txt", "x");
    auto outside = make_temp_dir("outside") / "secret.txt";
    { std::ofstream(outside) << "secret"; }
    // Both links lie inside the repository under harmless names, so the checks have to look at the
    // resolved target and not just at the path given.
    fs::create_symlink(outside, repo.file("escape"));
    fs::create_symlink(repo.file(".git/config"), repo.file("config-link"));
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "missing.txt")), "File not found: missing.txt");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "")), "'' is a directory");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "dir")), "'dir' is a directory");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "escape")), "Path escapes the repository");
    // Reaching .git through a link gives the same refusal as naming .git/config directly.
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "config-link")), "Reading .git internals is not allowed");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, ".git/config")), "Reading .git internals is not allowed");
    EXPECT_EQ(call_ok("read_file_base64", read_args(repo, "dir/f.txt")), "eA==");
}

TEST(ReadFileBase64, TwentyMebibyteCap) {
    TempRepo repo;
    constexpr std::size_t cap = 20u * 1024 * 1024;
    // The comma expression creates the empty file first, because resize_file needs an existing
    // one; growing it then fills it with zero bytes.
    fs::resize_file((repo.write("exact.bin", ""), repo.file("exact.bin")), cap);
    fs::resize_file((repo.write("over.bin", ""), repo.file("over.bin")), cap + 1);
    // Base64 turns 3 bytes into 4 characters. The cap of 20971520 bytes is 6990506 groups of three
    // with 2 bytes left over, and those take one more padded group: 27962028 characters.
    EXPECT_EQ(call_ok("read_file_base64", read_args(repo, "exact.bin")).get<std::string>().size(), cap / 3 * 4 + 4);
    // The cap is inclusive: a file of exactly 20 MiB was served above, and one byte more is
    // refused.
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "over.bin")), "File is too large to preview (max 20 MB)");
    repo.commit("big");
    // The same limit holds for content read from a commit, not just for files on disk.
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "over.bin", "HEAD")),
              "File is too large to preview (max 20 MB)");
}

TEST(GetFileWithChanges, SameCapAsThePreviewAndFoldersAreNamed) {
    TempRepo repo;
    constexpr std::size_t cap = 20u * 1024 * 1024;
    const std::string too_large = "File is too large to preview (max 20 MB)";
    // A sparse file: 256 MiB on paper, refused from its size alone.
    fs::resize_file((repo.write("huge.bin", ""), repo.file("huge.bin")), 256u * 1024 * 1024);
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "huge.bin"}, {"staged", false}}),
              too_large);
    // The huge file has to go before the commit below, or it would become part of it.
    fs::remove(repo.file("huge.bin"));
    // Over the cap in HEAD or in the index: git's output is not kept past the cap.
    fs::resize_file((repo.write("over.bin", ""), repo.file("over.bin")), cap + 1);
    repo.git({"add", "over.bin"});
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "over.bin"}, {"staged", true}}),
              too_large);
    repo.commit("big");
    // The file on disk is small now, but the committed side of the comparison is still over the
    // cap, and either side alone is enough for a refusal.
    repo.write("over.bin", "small now\n");
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "over.bin"}, {"staged", false}}),
              too_large);

    repo.write("sub/a.txt", "a\n");
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "sub"}, {"staged", false}}),
              "'sub' is a directory");
}

// A long file comes in parts: the head with the whole file's totals, then its lines, whatever the part sizes.
TEST(GetFileWithChanges, InPartsTheHeadAndTheLinesMakeTheWholeFile) {
    TempRepo repo;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    repo.write("new.txt", text);
    const Json args = {{"path", repo.path()}, {"filePath", "new.txt"}, {"staged", false}};
    Json whole = call_ok("get_file_with_changes", args);
    ASSERT_EQ(whole["lines"].size(), 40u);
    Json small = args;
    // A limit above the file's 40 lines returns the whole content with a null rest.
    small["lineLimit"] = 5000;
    EXPECT_EQ(call_ok("get_file_with_changes_head", small), (Json{{"content", whole}, {"rest", nullptr}}));
    for (std::uint32_t part_lines : {1u, 6u, 100u}) {
        Json limited = args;
        limited["lineLimit"] = 7;
        Json head = call_ok("get_file_with_changes_head", limited);
        // The totals in the head describe the whole file although it holds just seven of its
        // lines.
        EXPECT_EQ(head["content"]["additions"], whole["additions"]);
        // 40 lines less the 7 in the head leave 33.
        ASSERT_EQ(head["rest"]["lines"], 33);
        Json got = head["content"]["lines"];
        // skip counts from the start of the file. Parts of 6 begin at 7, 13, 19, 25, 31 and 37,
        // and the last one brings the remaining 3 lines.
        for (std::uint64_t skip = 7; skip < 40; skip += part_lines) {
            // This reply is a bare list of lines, while a diff part groups its lines by hunk.
            for (const auto& line : call_ok("get_file_with_changes_lines", {{"token", head["rest"]["token"]}, {"skip", skip}, {"limit", part_lines}}))
                got.push_back(line);
        }
        EXPECT_EQ(got, whole["lines"]) << part_lines;
    }
    EXPECT_NE(call_error("get_file_with_changes_lines", {{"token", "lines-none"}, {"skip", 0}, {"limit", 10}}).find("select it again"),
              std::string::npos);
}

TEST(GetFileWithChanges, PipesAreNeverOpenedAndNulBytesAreBinary) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "add");
    // An untracked named pipe: opening it to read would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(repo.file("pipe").c_str(), 0600), 0);
    // The two commands name their repository argument differently, so the arguments are built
    // separately for each.
    for (const char* command : {"get_file_with_changes", "read_file_base64"}) {
        Json args = std::string(command) == "read_file_base64"
                        ? read_args(repo, "pipe")
                        : Json{{"path", repo.path()}, {"filePath", "pipe"}, {"staged", false}};
        EXPECT_EQ(call_error(command, args), "'pipe' is not a regular file") << command;
    }
    // A file of NUL bytes, in the working tree or committed, is answered as binary.
    fs::resize_file((repo.write("zeros.bin", ""), repo.file("zeros.bin")), 4u * 1024 * 1024);
    const Json zeros{{"path", repo.path()}, {"filePath", "zeros.bin"}, {"staged", false}};
    const std::string binary = "Binary file: its content is not shown";
    EXPECT_EQ(call_error("get_file_with_changes", zeros), binary);
    repo.commit("zeros");
    // The working file is text now, but the committed version still holds NUL bytes, and one
    // binary side is enough to refuse the comparison.
    repo.write("zeros.bin", "text now\n");
    EXPECT_EQ(call_error("get_file_with_changes", zeros), binary);
}

// Reduces a reply to type, line number and content per line. A removed line has the number 0,
// since it has no place in the new version.
Json lines_of(const Json& reply) {
    Json out = Json::array();
    for (const auto& l : reply["lines"]) out.push_back(Json{l["change_type"], l["line_no"], l["content"]});
    return out;
}

TEST(GetFileWithChanges, SymbolicLinksCompareTheirTextAndNestedRepositoriesAreNamed) {
    TempRepo repo;
    repo.commit_file("target.txt", "what the link points at\n", "target");
    fs::create_symlink("target.txt", repo.file("link"));
    repo.git({"add", "link"});
    repo.commit("link");
    // The link now names another file (outside the repository, even): the text changes, nothing is followed.
    fs::remove(repo.file("link"));
    // The new target may not even exist on the machine that runs the test; that makes no
    // difference, as the link is not followed.
    fs::create_symlink("/etc/hostname", repo.file("link"));
    auto reply = call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "link"}, {"staged", false}});
    // Each side is the target's path as a single line. The text inside target.txt appears nowhere
    // in the reply.
    EXPECT_EQ(lines_of(reply), (Json{{"removed", 0, "target.txt"}, {"added", 1, "/etc/hostname"}}));

    // An empty .git folder is enough for the directory to count as a nested repository.
    fs::create_directories(repo.file("inner/.git"));
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "inner"}, {"staged", false}}),
              "'inner' is a nested repository; open it on its own to see its changes");
    EXPECT_EQ(call_error("read_file_base64", read_args(repo, "inner")),
              "'inner' is a nested repository; open it on its own to see its changes");
    // git lists an untracked folder with a final "/".
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "inner/"}, {"staged", false}}),
              "'inner/' is a nested repository; open it on its own to see its changes");
}

TEST(GetFileWithChanges, WorkingTreeAgainstHead) {
    TempRepo repo;
    repo.write("u.txt", "x\ny\n");
    EXPECT_EQ(lines_of(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "u.txt"}, {"staged", false}})),
              (Json{{"added", 1, "x"}, {"added", 2, "y"}}));
    // The last line has no newline here and gets one in the edit below. That alone makes "c" a
    // changed line, so it appears as removed and added, and the totals are 2 and 2 instead of 1
    // and 1.
    repo.commit_file("f.txt", "a\nb\nc", "base");
    repo.write("f.txt", "a\nB\nc\n");
    auto reply = call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", false}});
    EXPECT_EQ(reply["path"], "f.txt");
    EXPECT_EQ(lines_of(reply), (Json{{"unchanged", 1, "a"}, {"removed", 0, "b"}, {"removed", 0, "c"},
                                     {"added", 2, "B"}, {"added", 3, "c"}}));
    EXPECT_EQ(reply["additions"], 2);
    EXPECT_EQ(reply["deletions"], 2);
    // Compares the start of the serialized text, which fixes the order of the keys as well as
    // their values.
    EXPECT_EQ(reply.dump().find("{\"path\":\"f.txt\",\"lines\":[{\"line_no\":1,\"content\":\"a\",\"change_type\""), 0u);

    // Only the line endings differ from the committed file, and a carriage return before the
    // newline does not count as a change.
    repo.write("f.txt", "a\r\nb\r\nc");
    EXPECT_EQ(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", false}})["additions"], 0);
    repo.remove("f.txt");
    // A file missing from the working tree is no error: its committed lines come back as removed.
    EXPECT_EQ(lines_of(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "f.txt"}, {"staged", false}})),
              (Json{{"removed", 0, "a"}, {"removed", 0, "b"}, {"removed", 0, "c"}}));
}

TEST(GetFileWithChanges, NonUtf8WorkingFileIsShownNotDropped) {
    TempRepo repo;
    repo.commit_file("latin.txt", "caf\xC3\xA9\nsame\n", "utf-8");
    // The committed "é" is two bytes of valid UTF-8, while here it is the single byte 0xE9. The
    // reply replaces that byte with U+FFFD, so the line differs from HEAD and "same" stays
    // unchanged.
    repo.write("latin.txt", "caf\xE9\nsame\n");  // Latin-1
    auto reply = call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "latin.txt"}, {"staged", false}});
    EXPECT_EQ(lines_of(reply), (Json{{"removed", 0, "caf\xC3\xA9"}, {"added", 1, "caf\xEF\xBF\xBD"},
                                     {"unchanged", 2, "same"}}));
}

TEST(GetFileWithChanges, StagedVersionsAndGuards) {
    TempRepo repo;
    repo.commit_file("s.txt", "1\n2\n", "base");
    repo.write("s.txt", "1\n2\n3\n");
    repo.git({"add", "s.txt"});
    // This third version must not show up in the staged comparison, which looks at the index and
    // HEAD alone.
    repo.write("s.txt", "changed in the working tree only\n");
    EXPECT_EQ(lines_of(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "s.txt"}, {"staged", true}})),
              (Json{{"unchanged", 1, "1"}, {"unchanged", 2, "2"}, {"added", 3, "3"}}));
    // The file leaves the index but stays on disk. Git needs -f because the staged content matches
    // neither the file nor HEAD. The staged comparison then finds both committed lines removed.
    repo.git({"rm", "-q", "-f", "--cached", "s.txt"});
    EXPECT_EQ(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "s.txt"}, {"staged", true}})["deletions"], 2);

    auto outside = make_temp_dir("outside") / "o.txt";
    { std::ofstream(outside) << "o\n"; }
    // Links are compared as the text git keeps of them: what they point at is never read.
    fs::create_symlink(outside, repo.file("link.txt"));
    EXPECT_EQ(lines_of(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "link.txt"}, {"staged", false}})),
              (Json{{"added", 1, outside.string()}}));
    // Here a link into .git is accepted, unlike in read_file_base64, because the reply holds the
    // target's path and none of its contents.
    fs::create_symlink(repo.file(".git/config"), repo.file("cfg"));
    EXPECT_EQ(lines_of(call_ok("get_file_with_changes", {{"path", repo.path()}, {"filePath", "cfg"}, {"staged", false}})),
              (Json{{"added", 1, repo.file(".git/config").string()}}));
    EXPECT_EQ(call_error("get_file_with_changes", {{"path", repo.path()}, {"filePath", "../x"}, {"staged", false}}),
              "Path traversal ('..') is not allowed");
}

}  // namespace
}  // namespace quorvane::testing
