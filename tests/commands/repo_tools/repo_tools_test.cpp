// The review agent's repository tools and the fix editor, through the dispatcher.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/desktop_test_env.hpp"
#include "platform/path_style.hpp"
#include "platform/sha256.hpp"
#include "support/dispatch_call.hpp"
#include "support/folder_swapper.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;
namespace fs = std::filesystem;

// The tests send whole commands through the dispatcher and mostly compare complete replies, so the
// wording of messages is part of what they fix. Every test gets its own repository, holding plain,
// ignored and executable files and links, beside a second folder that stands for everything the
// tools must not reach. Small helpers wrap the read, load and save commands. Several tests run a
// second thread that keeps replacing a folder with a link while commands work on it; these judge
// the outside folder and the replies, not the outcome of each single call, which depends on
// timing.
class RepoTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The middle line ends in CRLF and the others in LF, so the numbered output can show that
        // the carriage return is dropped.
        repo.write("src/auth/Login.ts", "line one\nline two\r\nneedle here\n");
        repo.write(".gitignore", "secret.env\nbuild/\n");
        repo.write("secret.env", "TOKEN=abc\n");
        repo.write("run.sh", "#!/bin/sh\necho hi\n");
        ::chmod(repo.file("run.sh").c_str(), 0755);
        outside.write("outside.txt", "outside\n");
        fs::create_symlink(outside.file("outside.txt"), repo.file("escape.txt"));
        // The link's own name matches no ignore pattern but its target's does, so a check of the
        // link name alone would let the secret through.
        fs::create_symlink("secret.env", repo.file("to-secret.txt"));
        fs::create_symlink(outside.path(), repo.file("outdir"));
        repo.commit("initial");
    }
    testing::CommandReply read(const std::string& path) {
        return call_command("repo_read_file", {{"repoPath", repo.path()}, {"filePath", path}});
    }
    testing::CommandReply load(const std::string& path) {
        return call_command("read_repo_file_text", {{"repoPath", repo.path()}, {"filePath", path}});
    }
    // Without a digest the helper sends JSON null, and the save goes ahead with no comparison
    // against an earlier load.
    testing::CommandReply save(const std::string& path, const std::string& content, lib::Json digest = nullptr) {
        return call_command("write_repo_file_text", {{"repoPath", repo.path()},
                                                     {"filePath", path},
                                                     {"content", content},
                                                     {"expectedSha256", digest}});
    }
    // Sends the line and text to be matched but no digest, so a refusal here comes from the line
    // check.
    testing::CommandReply save_reviewed(const std::string& path, const std::string& content, std::uint32_t line,
                                        const std::string& reviewed) {
        return call_command("write_repo_file_text", {{"repoPath", repo.path()},
                                                     {"filePath", path},
                                                     {"content", content},
                                                     {"reviewedLine", line},
                                                     {"reviewedText", reviewed}});
    }
    testing::TempRepo repo{"tools-repo"};
    testing::TempRepo outside{"outside", false};
};

TEST_F(RepoTools, PathsThatLeaveTheRepositoryOrReachGitOrIgnoredFilesAreRefused) {
    // The length is given because a plain literal would stop at the NUL: s, r, c, NUL, slash and x
    // make 6 bytes.
    const std::string nul_path("src\0/x", 6);
    // tool_message is the answer of repo_read_file, editor_message that of both load and save. An
    // empty editor_message means the editor is not called for that row, as with the two
    // ignored-file cases.
    const struct {
        std::string path;
        std::string tool_message;
        std::string editor_message;
    } cases[] = {
        {"../outside/outside.txt", "Path traversal ('..') is not allowed", "Path traversal ('..') is not allowed"},
        {"src/../../x", "Path traversal ('..') is not allowed", "Path traversal ('..') is not allowed"},
        {outside.file("outside.txt").string(), "Only repository-relative paths are allowed",
         "Only repository-relative paths are allowed"},
        {"\\etc\\passwd", "Only repository-relative paths are allowed", "Only repository-relative paths are allowed"},
        {"C:\\Windows\\win.ini", "Only repository-relative paths are allowed", "Only repository-relative paths are allowed"},
        {".git/config", "Reading .git internals is not allowed", "Reading .git internals is not allowed"},
        {"SRC/.GIT/config", "Reading .git internals is not allowed", "Reading .git internals is not allowed"},
        {"src/.Git/hooks/pre-commit", "Reading .git internals is not allowed", "Reading .git internals is not allowed"},
        {"escape.txt", "Path escapes the repository", "Path escapes the repository"},
        {"outdir/outside.txt", "Path escapes the repository", "Path escapes the repository"},
        {"src", "'src' is a directory. Use list_files to browse it.", "'src' is a directory"},
        {nul_path, "Paths cannot contain NUL characters", "Paths cannot contain NUL characters"},
        {"secret.env", "'secret.env' is gitignored (often local secrets or machine-specific config) and is not readable by the AI review", ""},
        {"to-secret.txt", "'to-secret.txt' is gitignored (often local secrets or machine-specific config) and is not readable by the AI review", ""},
    };
    for (const auto& c : cases) {
        // "\" and drive letters are Windows rules; here "\etc\passwd" is one file name in the repository.
        bool windows_rule = c.path.starts_with("\\") || c.path.starts_with("C:");
        if (windows_rule && platform::host_path_style() != platform::PathStyle::windows) {
            // The refusal here is the ordinary one for a missing file, and the editor commands are
            // skipped for this row.
            EXPECT_EQ(read(c.path), failed("File not found: No such file or directory")) << c.path;
            continue;
        }
        EXPECT_EQ(read(c.path), failed(c.tool_message)) << c.path;
        if (c.editor_message.empty()) continue;
        EXPECT_EQ(load(c.path), failed(c.editor_message)) << c.path;
        EXPECT_EQ(save(c.path, "x"), failed(c.editor_message)) << c.path;
    }
    // The saves to escape.txt and outdir/outside.txt would have replaced this text with "x" had a
    // link been followed.
    EXPECT_EQ(testing::read_text(outside.file("outside.txt")), "outside\n");
    EXPECT_TRUE(load("missing.txt").error().starts_with("File not found: ")) << load("missing.txt");
    // The editor changes existing files; saving to an absent path must fail and create nothing.
    EXPECT_TRUE(save("missing.txt", "x").error().starts_with("File not found: "));
    EXPECT_FALSE(fs::exists(repo.file("missing.txt")));
    // A link to a file inside the repository is fine; a NUL in the repository path is not.
    std::string nul_repo = repo.path() + std::string("\0x", 2);
    EXPECT_EQ(call_command("repo_list_files", {{"repoPath", nul_repo}}), failed("Paths cannot contain NUL characters"));
    EXPECT_EQ(call_command("read_repo_file_text", {{"repoPath", nul_repo}, {"filePath", "run.sh"}}),
              failed("Paths cannot contain NUL characters"));
}

TEST_F(RepoTools, TheIgnoreCheckFailsClosed) {
    // git cannot start: the file is refused rather than shown.
    testing::ScopedEnv no_git("PATH", testing::make_temp_dir("empty-path").string());
    // This file is not ignored and can be read when git runs, so the refusal comes from the failed
    // check alone.
    auto reply = read("src/auth/Login.ts");
    EXPECT_TRUE(reply.error().starts_with("Cannot check whether 'src/auth/Login.ts' is gitignored, so it is not readable: "))
        << reply;
}

TEST_F(RepoTools, ReadFileNumbersLinesAndPagesThroughLargeFiles) {
    EXPECT_EQ(read("src/auth/Login.ts"), succeeded("    1| line one\n    2| line two\n    3| needle here\n"));
    // An offset past the last line is a successful reply that gives the real line count, so the
    // caller can correct itself.
    EXPECT_EQ(call_command("repo_read_file", {{"repoPath", repo.path()}, {"filePath", "src/auth/Login.ts"}, {"offset", 9}}),
              succeeded("(no lines in range \u2014 file has 3 lines)"));
    std::string big;
    // 30000 lines of 11 bytes make 330000 bytes, enough to be treated as a large file.
    for (int i = 0; i < 30000; ++i) big += "0123456789\n";
    repo.write("big.txt", big);
    auto reply = read("big.txt");
    ASSERT_TRUE(reply.ok) << reply;
    const std::string text = reply.value.get<std::string>();
    EXPECT_TRUE(text.starts_with("    1| 0123456789\n"));
    EXPECT_NE(text.find(" 2000| 0123456789\n"), std::string::npos);
    EXPECT_EQ(text.find(" 2001| "), std::string::npos);
    EXPECT_TRUE(text.ends_with("lines+, large file; use offset/limit to read more)\n")) << text.substr(text.size() - 120);
    // The explicit length keeps the NUL and the two bytes after it, which gives the 5 bytes named
    // in the reply.
    repo.write("blob.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(read("blob.bin"), succeeded("(binary file, 5 bytes \u2014 content not shown)"));
}

TEST_F(RepoTools, ReadFileLooksAtTypeAndSizeBeforeReading) {
    // A 3 GiB sparse file answers from its first bytes and its size, without being read whole.
    fs::resize_file((repo.write("huge.bin", ""), repo.file("huge.bin")), 3ull << 30);
    // The size is 3 x 1073741824 = 3221225472, which does not fit in 32 bits. The unwritten part
    // of the file reads as zero bytes, hence "binary".
    EXPECT_EQ(read("huge.bin"), succeeded("(binary file, 3221225472 bytes \u2014 content not shown)"));
    // A named pipe is never opened: a reader would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(repo.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(read("pipe"), failed("'pipe' is not a regular file"));
}

TEST_F(RepoTools, TheEditorNeverWritesThroughAFolderSwappedForALink) {
    repo.write("sub/f.txt", "mine\n");
    // The outside folder has a file of the same name, so a write through the link would find
    // something to replace.
    outside.write("f.txt", "theirs\n");
    // The list of names also catches a temporary file left outside, which the contents of f.txt
    // would not show.
    const auto before = testing::names_in(outside.path());
    // Swaps the folder for a link to the outside and back, as fast as it can, while the editor writes.
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        const std::string sub = repo.file("sub"), kept = repo.file("sub.kept");
        while (!done) {
            // When the rename fails nothing has moved, so the round starts again instead of
            // placing a link.
            if (::rename(sub.c_str(), kept.c_str()) != 0) continue;
            ::symlink(outside.path().c_str(), sub.c_str());
            // Gives the editor a chance to run while the link is in place.
            std::this_thread::yield();
            ::unlink(sub.c_str());
            ::rename(kept.c_str(), sub.c_str());
        }
    });
    // The replies are ignored because a save may succeed or be refused depending on the moment it
    // meets.
    for (int i = 0; i < 400; ++i) save("sub/f.txt", "edit " + std::to_string(i) + "\n");
    // The flag is read at the top of the loop, so the swapper finishes its round and has put the
    // folder back before join returns.
    done = true;
    swapper.join();
    EXPECT_EQ(outside.read("f.txt"), "theirs\n");
    EXPECT_EQ(testing::names_in(outside.path()), before);
    // The iterator does not enter linked folders by default, so outdir is not searched here; the
    // list of names covers the outside.
    for (const auto& entry : fs::recursive_directory_iterator(repo.path()))
        EXPECT_EQ(entry.path().filename().string().find("quorvane-tmp"), std::string::npos) << entry.path();
    // With the swapping over, a plain save must work again: the earlier rounds leave no lasting
    // refusal.
    EXPECT_EQ(save("sub/f.txt", "last\n"), succeeded(nullptr));
    EXPECT_EQ(repo.read("sub/f.txt"), "last\n");
    // A link in the folder's place, found before the write, is refused by name.
    fs::rename(repo.file("sub"), repo.file("sub.kept"));
    fs::create_symlink(outside.path(), repo.file("sub"));
    EXPECT_EQ(save("sub/f.txt", "x\n"), failed("Path escapes the repository"));
    EXPECT_EQ(load("sub/f.txt"), failed("Path escapes the repository"));
}

// The readers of a working-tree file reach it as the editor does: a folder
// swapped for a link to the outside while they read is refused, never read through.
TEST_F(RepoTools, NoReaderReadsThroughAFolderSwappedForALink) {
    repo.write("sub/f.txt", "mine\n");
    repo.commit("sub");
    outside.write("f.txt", "theirs\n");
    // read_file_base64 answers in encoded form, where a search for the plain word would miss a
    // leak.
    const std::string theirs_base64 = "dGhlaXJzCg==";
    struct Reader {
        const char* command;
        lib::Json args;
    };
    const Reader readers[] = {
        {"repo_read_file", {{"repoPath", repo.path()}, {"filePath", "sub/f.txt"}}},
        {"read_file_base64", {{"repoPath", repo.path()}, {"filePath", "sub/f.txt"}}},
        {"get_file_with_changes", {{"path", repo.path()}, {"filePath", "sub/f.txt"}, {"staged", false}}},
    };
    for (const auto& reader : readers) {
        // Each reader gets its own flag and thread, since the previous thread has ended by then.
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            const std::string sub = repo.file("sub"), kept = repo.file("sub.kept");
            while (!done) {
                if (::rename(sub.c_str(), kept.c_str()) != 0) continue;
                ::symlink(outside.path().c_str(), sub.c_str());
                std::this_thread::yield();
                ::unlink(sub.c_str());
                ::rename(kept.c_str(), sub.c_str());
            }
        });
        int read_through = 0;
        for (int i = 0; i < 300; ++i) {
            auto reply = call_command(reader.command, reader.args);
            // The whole value is turned into text, so leaked content is found in whichever field
            // carries it.
            const std::string text = reply.value.dump();
            if (text.find("theirs") != std::string::npos || text.find(theirs_base64) != std::string::npos) ++read_through;
        }
        done = true;
        swapper.join();
        EXPECT_EQ(read_through, 0) << reader.command;
        // Once the folder is a link, each refuses it by name.
        fs::rename(repo.file("sub"), repo.file("sub.kept"));
        fs::create_symlink(outside.path(), repo.file("sub"));
        auto refused = call_command(reader.command, reader.args);
        EXPECT_EQ(refused, failed("Path escapes the repository")) << reader.command;
        // This removes the link and not its target; the rename then restores the folder, so the
        // next reader starts from the same state.
        fs::remove(repo.file("sub"));
        fs::rename(repo.file("sub.kept"), repo.file("sub"));
    }
    EXPECT_EQ(outside.read("f.txt"), "theirs\n");
}

// git grep reads a tracked file through a folder that is a link, or was
// swapped for one while it searched: no line found that way is shown.
TEST_F(RepoTools, GrepShowsNoLineOfAFileReachedThroughALink) {
    repo.write("sub/f.txt", "needle mine\n");
    repo.commit("sub");
    outside.write("f.txt", "needle theirs\n");
    const lib::Json grep{{"repoPath", repo.path()}, {"pattern", "needle"}};
    int read_through = 0;
    {
        // The enclosing block limits the swapper's life: the exact replies checked afterwards need
        // sub to be a real folder again.
        testing::FolderSwapper swapper(repo.file("sub"), outside.path());
        for (int i = 0; i < 60; ++i)
            if (call_command("repo_grep", grep).value.dump().find("theirs") != std::string::npos) ++read_through;
    }
    EXPECT_EQ(read_through, 0);
    // Each match reads path:line:text. The same call must find the tracked file once the folder is
    // real, or dropping every line of sub would have passed the loop.
    EXPECT_EQ(call_command("repo_grep", grep), succeeded("src/auth/Login.ts:3:needle here\nsub/f.txt:1:needle mine"));
    fs::rename(repo.file("sub"), repo.file("sub.kept"));
    fs::create_symlink(outside.path(), repo.file("sub"));
    // Lines behind the link are left out without an error, and matches elsewhere still come back.
    EXPECT_EQ(call_command("repo_grep", grep), succeeded("src/auth/Login.ts:3:needle here"));
    // The word occurs only in the outside file, so the reply must be the same as for a word found
    // nowhere.
    EXPECT_EQ(call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "theirs"}}), succeeded("No matches found."));
}

TEST_F(RepoTools, GrepAndListingAreCapped) {
    std::string many;
    // 250 matching lines against a cap of 200 leave the 50 named in the truncation note.
    for (int i = 0; i < 250; ++i) many += "match " + std::to_string(i) + "\n";
    repo.write("many.txt", many);
    for (int i = 0; i < 2005; ++i) repo.write("gen/f" + std::to_string(i) + ".txt", "x\n");
    repo.commit("many");

    auto grep = call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "^match [0-9]+$"}});
    ASSERT_TRUE(grep.ok) << grep;
    std::string text = grep.value.get<std::string>();
    EXPECT_TRUE(text.starts_with("many.txt:1:match 0\n"));
    // The text counts from 0 and the line numbers from 1, so the 200th and last line shown is
    // "match 199".
    EXPECT_TRUE(text.ends_with("many.txt:200:match 199\n... (truncated \u2014 50 more matching lines; narrow the pattern or use file_glob)"));
    EXPECT_EQ(call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "needle"}, {"fileGlob", "*.ts"}}),
              succeeded("src/auth/Login.ts:3:needle here"));
    EXPECT_EQ(call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "needle"}, {"fileGlob", "*.md"}}),
              succeeded("No matches found."));
    // A pattern of blanks counts as empty and is refused, not searched for.
    EXPECT_EQ(call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "  "}}),
              failed("Search pattern must not be empty"));
    // The interval is left open, so this must come back as an error and not as "No matches found."
    EXPECT_FALSE(call_command("repo_grep", {{"repoPath", repo.path()}, {"pattern", "a{1"}}).ok);

    auto list = call_command("repo_list_files", {{"repoPath", repo.path()}});
    ASSERT_TRUE(list.ok);
    // There are 2005 generated files, many.txt and six entries from SetUp: .gitignore, Login.ts,
    // run.sh and three links. That makes 2012, and a cap of 2000 leaves 12. The ignored secret.env
    // is not counted.
    EXPECT_TRUE(list.value.get<std::string>().ends_with("\n... (truncated \u2014 12 more files; use a filter)"))
        << list.value.get<std::string>().substr(list.value.get<std::string>().size() - 80);
    // The filter matches any part of the path and ignores case: "AUTH" finds src/auth.
    EXPECT_EQ(call_command("repo_list_files", {{"repoPath", repo.path()}, {"filter", "AUTH"}}),
              succeeded("src/auth/Login.ts"));
    EXPECT_EQ(call_command("repo_list_files", {{"repoPath", repo.path()}, {"filter", "nothing-like-this"}}),
              succeeded("No files found."));
}

TEST_F(RepoTools, TheEditorKeepsTheModeAndNeverOverwritesAFileChangedSinceItWasLoaded) {
    auto loaded = load("run.sh");
    ASSERT_TRUE(loaded.ok) << loaded;
    // The digest is taken over the loaded text, as a caller would do who has nothing but the
    // reply.
    const std::string digest = platform::sha256_hex(loaded.value.get<std::string>());
    EXPECT_EQ(save("run.sh", "#!/bin/sh\necho fixed\n", digest), succeeded(nullptr));
    EXPECT_EQ(repo.read("run.sh"), "#!/bin/sh\necho fixed\n");
    // If saving puts a new file in place of the old one, the execute bits are lost unless the mode
    // is carried over.
    EXPECT_EQ(testing::mode_of(repo.file("run.sh")), 0755u);

    // Someone changes the file after the dialog loaded it: the stale digest refuses.
    repo.write("run.sh", "#!/bin/sh\necho theirs\n");
    // This digest was accepted for the first save; the file has been replaced since, so it no
    // longer matches.
    EXPECT_EQ(save("run.sh", "#!/bin/sh\necho mine\n", digest),
              failed("'run.sh' has changed on disk since it was loaded; reload it before applying the fix"));
    EXPECT_EQ(repo.read("run.sh"), "#!/bin/sh\necho theirs\n");

    repo.write("bin.dat", std::string("\0\1", 2));
    EXPECT_EQ(load("bin.dat"), failed("'bin.dat' is a binary file"));
    EXPECT_EQ(save("bin.dat", "x"), failed("'bin.dat' is a binary file \u2014 refusing to overwrite"));
    // The byte E9 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence that the
    // newline breaks. There is no NUL, so the file is refused as bad text and not as binary.
    repo.write("latin.txt", "caf\xe9\n");
    EXPECT_EQ(load("latin.txt"), failed("'latin.txt' is not valid UTF-8 text"));
    repo.write("huge.txt", std::string(5 * 1024 * 1024, 'a'));
    EXPECT_EQ(load("huge.txt"), failed("'huge.txt' is too large to edit here (max 4 MB)"));
    // 4194305 bytes, one over the limit. The file on disk is small, so it is the new content that
    // is measured.
    EXPECT_EQ(save("run.sh", std::string(4 * 1024 * 1024 + 1, 'a')), failed("New content is too large (max 4 MB)"));
    for (const auto& entry : fs::directory_iterator(repo.path()))
        EXPECT_EQ(entry.path().filename().string().find("quorvane-tmp"), std::string::npos);
}

TEST_F(RepoTools, TheEditorWritesOnlyWhereTheFileStillHoldsTheReviewedLines) {
    // Files of many shapes (line endings, a last line with or without its newline, empty lines),
    // each checked at a random range against its own lines, a changed line and one line too many.
    std::mt19937 random(61);
    for (int round = 0; round < 40; ++round) {
        // The two remainders are independent: rounds 0 to 3 already give all four pairings of line
        // ending and final newline.
        const bool crlf = round % 3 == 0;
        const bool final_newline = round % 2 == 0;
        std::vector<std::string> lines(1 + random() % 8);
        // About a quarter of the lines are empty, and the rest draw on five texts, so equal lines
        // often occur in one file.
        for (auto& line : lines) line = random() % 4 == 0 ? "" : "line " + std::to_string(random() % 5);
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += lines[i] + (i + 1 < lines.size() || final_newline ? (crlf ? "\r\n" : "\n") : "");
        const std::uint32_t first = 1 + random() % lines.size();
        // The range stays inside the file: with 5 lines and first = 4 the count is 1 or 2.
        const std::size_t count = 1 + random() % (lines.size() - first + 1);
        std::string reviewed;
        // Lines are joined with a bare newline whatever the file uses, so a match in a CRLF file
        // requires line endings to be set aside.
        for (std::size_t i = 0; i < count; ++i) reviewed += (i ? "\n" : "") + lines[first - 1 + i];
        // The added letter falls on the last line of the range, so comparing just the earlier
        // lines or a prefix would miss it.
        const std::string changed = reviewed + "x";

        repo.write("shape.txt", text);
        const auto refused = failed("'shape.txt' no longer holds the reviewed code at line " + std::to_string(first) +
                                    "; the fix was not applied");
        EXPECT_EQ(save_reviewed("shape.txt", "new\n", first, changed), refused) << text;
        // No generated line holds this text, so the longer range must fail both in the middle of
        // the file and past its end.
        EXPECT_EQ(save_reviewed("shape.txt", "new\n", first, reviewed + "\nbeyond the end"), refused) << text;
        // Both refusals must leave the file as it was; the accepted save below also relies on
        // that.
        EXPECT_EQ(repo.read("shape.txt"), text);
        EXPECT_EQ(save_reviewed("shape.txt", "new\n", first, reviewed), succeeded(nullptr)) << text;
        EXPECT_EQ(repo.read("shape.txt"), "new\n");
    }
    repo.write("shape.txt", "a\n");
    // Lines count from 1. Zero needs its own refusal, since an unsigned 0 - 1 would wrap to
    // 4294967295.
    EXPECT_EQ(save_reviewed("shape.txt", "new\n", 0, "a"),
              failed("'shape.txt' no longer holds the reviewed code at line 0; the fix was not applied"));
    // The text comes without its line here; such a request is refused as malformed instead of
    // being saved unchecked.
    EXPECT_EQ(call_command("write_repo_file_text",
                           {{"repoPath", repo.path()}, {"filePath", "shape.txt"}, {"content", "x"}, {"reviewedText", "a"}}),
              failed("The reviewed text and its line are given together"));
    EXPECT_EQ(repo.read("shape.txt"), "a\n");
}

}  // namespace
}  // namespace quorvane::commands
