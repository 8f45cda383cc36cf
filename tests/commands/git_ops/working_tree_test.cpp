// Whole-file staging, discarding, cleaning and .gitignore through the dispatcher.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// These tests change files in temporary repositories through the dispatcher's staging, discarding,
// cleaning and .gitignore commands, then compare git's short status and the bytes on disk with
// what is expected. The helper here gives that status: the first column is the index, the second
// the working tree, and files in new folders are listed one by one. Within a test the steps build
// on each other, since each expected status follows from the commands before it. Refusals are
// checked by their exact text and, in many cases, by showing that the files stayed as they were.
std::string status(const TempRepo& repo) { return repo.git({"status", "--porcelain", "--untracked-files=all"}); }

TEST(GitOpsWorkingTree, StagesUnstagesAndDiscardsFiles) {
    TempRepo repo;
    // A tracked file named like an option shows that paths reach git as paths, not as switches.
    repo.write("-x", "one\n");
    repo.write("src/a.txt", "one\n");
    repo.commit("base");
    repo.write("-x", "two\n");
    repo.write("src/a.txt", "two\n");
    repo.write("src/new.txt", "new\n");
    const Json at{{"path", repo.path()}};
    auto with = [&](Json extra) {
        Json args = at;
        args.update(extra);
        return args;
    };

    EXPECT_EQ(call_ok("stage_file", with({{"filePath", "-x"}})), nullptr);
    EXPECT_EQ(call_ok("stage_file", with({{"filePath", "src"}})), nullptr);  // a folder stages everything below it
    EXPECT_EQ(status(repo), "M  -x\nM  src/a.txt\nA  src/new.txt\n");
    call_ok("unstage_file", with({{"filePath", "-x"}}));
    // The M moves from the first column to the second: the edit has left the index but is still on
    // disk.
    EXPECT_EQ(status(repo), " M -x\nM  src/a.txt\nA  src/new.txt\n");
    call_ok("unstage_all", at);
    // The new file has no committed version to go back to, so unstaging makes it untracked again.
    EXPECT_EQ(status(repo), " M -x\n M src/a.txt\n?? src/new.txt\n");
    call_ok("stage_all", at);
    EXPECT_EQ(status(repo), "M  -x\nM  src/a.txt\nA  src/new.txt\n");

    // Discarding keeps staged changes and untracked files.
    repo.write("-x", "three\n");
    repo.write("src/a.txt", "three\n");
    repo.write("untracked.txt", "u\n");
    call_ok("discard_file_changes", with({{"filePath", "-x"}}));
    // The file returns to the staged "two", not to the committed "one", because discarding
    // restores from the index.
    EXPECT_EQ(repo.read("-x"), "two\n");
    call_ok("discard_all_changes", at);
    EXPECT_EQ(repo.read("src/a.txt"), "two\n");
    EXPECT_EQ(status(repo), "M  -x\nM  src/a.txt\nA  src/new.txt\n?? untracked.txt\n");

    EXPECT_EQ(call_error("discard_file_changes", with({{"filePath", "nope.txt"}})),
              "error: pathspec 'nope.txt' did not match any file(s) known to git");
    // The path is refused although the file exists.
    EXPECT_EQ(call_error("stage_file", with({{"filePath", ".git/config"}})), "Reading .git internals is not allowed");
    EXPECT_EQ(call_error("stage_file", Json{{"path", repo.path()}}), "command stage_file missing required key filePath");
}

// On Linux ":" and "\\" are ordinary file name characters, not a drive or a separator.
TEST(GitOpsWorkingTree, NamesWithColonAndBackslashAreStagedDiffedDiscardedAndRead) {
    TempRepo repo;
    for (const char* name : {"c:x", "a\\b"}) repo.write(name, "one\n");
    repo.commit("base");
    for (const std::string name : {"c:x", "a\\b"}) {
        repo.write(name, "two\n");
        Json args{{"path", repo.path()}, {"filePath", name}};
        Json diff = call_ok("get_local_file_diff", {{"path", repo.path()}, {"filePath", name}, {"staged", false}});
        ASSERT_EQ(diff["files"].size(), 1u) << name;
        // Git quotes a name holding a backslash in its ordinary output, so the reply has to carry
        // the plain name.
        EXPECT_EQ(diff["files"][0]["path"], name);
        call_ok("stage_file", args);
        // With -z git prints the name unquoted and ends it with a NUL. The NUL is added as a
        // one-character string because a "\0" literal would be read as empty.
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only", "-z"}), name + std::string(1, '\0'));
        // Unstaging has to come first: a discard restores from the index, which would still hold
        // "two".
        call_ok("unstage_file", args);
        call_ok("discard_file_changes", args);
        EXPECT_EQ(repo.read(name), "one\n");
        EXPECT_EQ(call_ok("read_file_base64", {{"repoPath", repo.path()}, {"filePath", name}, {"rev", "HEAD"}}),
                  "b25lCg==");
    }
    EXPECT_EQ(status(repo), "");
}

TEST(GitOpsWorkingTree, DeletesOnlyTheNamedUntrackedFilesInOneRun) {
    TempRepo repo;
    repo.commit_file("kept.txt", "k\n", "base");
    // Read as a pattern, "[ab].new" would also match a.new, so a.new surviving the clean below
    // shows that names are taken literally.
    for (const char* name : {"a.new", "[ab].new", "-x.new", "dir/inner.txt", "other.new"}) repo.write(name, "u\n");
    RecordingGit recorder;
    call_ok("delete_untracked_files", Json{{"path", repo.path()}, {"filePaths", Json::array()}});
    // An empty list must not reach git clean, which without paths would take every untracked file
    // under the folder it runs in.
    EXPECT_TRUE(recorder.calls().empty());
    call_ok("delete_untracked_files", Json{{"path", repo.path()}, {"filePaths", {"[ab].new", "-x.new", "dir"}}});
    // The recorder has been running since before the empty call, so a count of one covers both
    // calls and shows that three names share one run.
    ASSERT_EQ(recorder.calls().size(), 1u);
    // The "--" matters for "-x.new", which would otherwise be parsed as switches, and -d lets the
    // folder "dir" go.
    EXPECT_NE(recorder.calls()[0].find("clean -f -d -- [ab].new -x.new dir"), std::string::npos);
    EXPECT_EQ(status(repo), "?? a.new\n?? other.new\n");

    TempRepo not_repo("plain", false);
    // An empty list does not skip the repository check.
    EXPECT_EQ(call_error("delete_untracked_files", Json{{"path", not_repo.path()}, {"filePaths", Json::array()}}),
              "Not a valid git repository");
    EXPECT_EQ(call_error("delete_untracked_files", Json{{"path", repo.path()}, {"filePaths", {"a.new", "../x"}}}),
              "Path traversal ('..') is not allowed");
    // The valid name came first in the list, yet it was not deleted: one bad path refuses the
    // whole call.
    EXPECT_TRUE(fs::exists(repo.file("a.new")));
}

// git clean skips a repository nested in the working tree and still exits 0.
TEST(GitOpsWorkingTree, ANestedRepositoryLeftByCleanIsReportedNotClaimedDeleted) {
    TempRepo repo;
    repo.commit_file("kept.txt", "k\n", "base");
    TempRepo nested = TempRepo::at(repo.file("inner"));
    fs::create_directories(nested.path());
    nested.git({"init", "-q"});
    nested.commit_file("own.txt", "own\n", "its own history");
    repo.write("loose.txt", "u\n");
    // Git does not look inside a nested repository, so it shows as one entry with a trailing slash
    // even when all untracked files are asked for.
    ASSERT_EQ(status(repo), "?? inner/\n?? loose.txt\n");

    std::string message =
        call_error("delete_untracked_files", Json{{"path", repo.path()}, {"filePaths", {"inner/", "loose.txt"}}});
    // The call fails although loose.txt was deleted, and the message names only what was left
    // behind.
    EXPECT_EQ(message,
              "inner/ was not deleted: it is a repository of its own, and git leaves a nested repository in place "
              "(deleting it would delete its history too).");
    // What could be deleted was; the nested repository is whole.
    EXPECT_FALSE(fs::exists(repo.file("loose.txt")));
    EXPECT_EQ(nested.read("own.txt"), "own\n");
    EXPECT_EQ(nested.git({"log", "--format=%s"}), "its own history\n");
}

TEST(GitOpsWorkingTree, AddsOnePatternLineToGitignore) {
    TempRepo repo;
    // Returns the whole reply, so that the same helper serves both accepted and refused patterns.
    auto add = [&](const std::string& pattern) {
        return call("add_to_gitignore", Json{{"path", repo.path()}, {"pattern", pattern}});
    };
    EXPECT_TRUE(add("build/").ok);
    EXPECT_EQ(repo.read(".gitignore"), "build/\n");

    // The last line has no line end, and the lines before it end in CRLF.
    repo.write(".gitignore", "a\r\n*.log\r\nlast");
    EXPECT_TRUE(add("  *.log ").ok);  // present apart from blanks and the CR
    EXPECT_EQ(repo.read(".gitignore"), "a\r\n*.log\r\nlast");
    EXPECT_TRUE(add(" dist ").ok);
    // A newline is put after "last" first, or the two patterns would run together as "last dist".
    // The blanks around the new pattern are written as given; they are ignored only when looking
    // for a duplicate.
    EXPECT_EQ(repo.read(".gitignore"), "a\r\n*.log\r\nlast\n dist \n");

    // One call adds one line: a pattern holding a line break is refused.
    EXPECT_EQ(add("x\n!important").error(), "A .gitignore pattern must be a single line");
    // A lone CR at the end counts as a line break too, although blanks there are accepted.
    EXPECT_EQ(add("x\r").error(), "A .gitignore pattern must be a single line");
    EXPECT_EQ(repo.read(".gitignore"), "a\r\n*.log\r\nlast\n dist \n");

    fs::remove(repo.file(".gitignore"));
    fs::create_directory(repo.file(".gitignore"));
    // When the existing rules cannot be read the call reports the system's error.
    EXPECT_EQ(add("x").error(), "Failed to read .gitignore: Is a directory");
}

TEST(GitOpsWorkingTree, NeverWritesThroughASymlinkedGitignore) {
    TempRepo repo;
    auto outside = make_temp_dir("outside") / "target";
    {
        // The inner block closes the stream, so the text is on disk before the command runs.
        std::ofstream(outside) << "kept\n";
    }
    fs::create_symlink(outside, repo.file(".gitignore"));
    auto reply = call("add_to_gitignore", Json{{"path", repo.path()}, {"pattern", "secret.txt"}});
    EXPECT_EQ(reply.error(),
              "The repository's .gitignore is a symbolic link, which git does not read; it was left unchanged. "
              "Replace it with a plain file to add ignore rules.");
    // The link must not be swapped for a plain file either.
    EXPECT_TRUE(fs::is_symlink(repo.file(".gitignore")));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
}

// A .gitignore that is a pipe is never waited on, a huge one never read, and a
// pattern beyond any path is refused: each before anything is written.
TEST(GitOpsWorkingTree, GitignoreReadsAndPatternsAreBounded) {
    TempRepo repo;
    auto add = [&](const std::string& pattern) {
        return call("add_to_gitignore", Json{{"path", repo.path()}, {"pattern", pattern}});
    };
    EXPECT_EQ(add(std::string(1 << 20, 'a')).error(), "A .gitignore pattern must be at most 4096 bytes");
    EXPECT_FALSE(fs::exists(repo.file(".gitignore")));
    // The limit is inclusive: exactly 4096 bytes is accepted.
    EXPECT_TRUE(add(std::string(4096, 'a')).ok);

    fs::remove(repo.file(".gitignore"));
    // Opening a pipe to read blocks until something opens it for writing, so a plain read here
    // would hang the test.
    ASSERT_EQ(::mkfifo(repo.file(".gitignore").c_str(), 0600), 0);
    // The repository check names a pipe git would wait on before anything else runs.
    EXPECT_EQ(add("x").error(),
              "'.gitignore' in this repository is a named pipe, socket or device, not a file, so git was not run");
    EXPECT_EQ(fs::status(repo.file(".gitignore")).type(), fs::file_type::fifo);

    fs::remove(repo.file(".gitignore"));
    repo.write(".gitignore", "");
    // 8 MB lies between the two limits: over the 4 MB that this command reads, but under the 100
    // MB at which git is not run at all.
    fs::resize_file(repo.file(".gitignore"), 8ull << 20);  // sparse: costs no disk
    EXPECT_EQ(add("x").error(), "The repository's .gitignore is larger than 4 MB; it was left unchanged");
    EXPECT_EQ(fs::file_size(repo.file(".gitignore")), 8ull << 20);
    // At 2 GB the repository check answers first, hence the different message. The ull suffix is
    // needed because 2 shifted by 30 does not fit in an int.
    fs::resize_file(repo.file(".gitignore"), 2ull << 30);
    EXPECT_EQ(add("x").error(), "'.gitignore' in this repository is larger than 100 MB, so git was not run");
    EXPECT_EQ(fs::file_size(repo.file(".gitignore")), 2ull << 30);
}

// Before the first commit there is no HEAD to restore index entries from, so unstaging can only
// remove them, and the files must stay on disk.
TEST(GitOpsWorkingTree, UnstagesInARepositoryWithoutACommitAndKeepsTheFiles) {
    TempRepo repo;
    repo.write("a.txt", "a\n");
    repo.write("dir/b.txt", "b\n");
    repo.write("dir/c.txt", "c\n");
    repo.write("d.txt", "d\n");
    repo.git({"add", "-A"});
    auto run = [&](const char* command, Json extra) {
        Json args{{"path", repo.path()}};
        args.update(extra);
        return call(command, args);
    };
    EXPECT_TRUE(run("unstage_file", {{"filePath", "a.txt"}}).ok);
    EXPECT_TRUE(run("unstage_file", {{"filePath", "dir"}}).ok);  // "Unstage folder"
    // Both files of the folder left the index, while d.txt, which was not named, is still staged.
    EXPECT_EQ(status(repo), "A  d.txt\n?? a.txt\n?? dir/b.txt\n?? dir/c.txt\n");
    EXPECT_TRUE(run("unstage_all", Json::object()).ok);
    EXPECT_EQ(status(repo), "?? a.txt\n?? d.txt\n?? dir/b.txt\n?? dir/c.txt\n");
    EXPECT_TRUE(run("unstage_all", Json::object()).ok);  // nothing left to unstage
    EXPECT_EQ(repo.read("dir/b.txt"), "b\n");
    // A name that looks like an option is still a path.
    repo.write("-rf", "x\n");
    repo.git({"add", "--", "-rf"});
    EXPECT_TRUE(run("unstage_file", {{"filePath", "-rf"}}).ok);
    EXPECT_EQ(repo.read("-rf"), "x\n");
}

}  // namespace
}  // namespace quorvane::testing
