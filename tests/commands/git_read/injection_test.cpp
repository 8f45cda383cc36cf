// Hostile values in every revision, branch and path argument of the git read
// commands: option-like or line-breaking revisions are refused before git
// starts; paths that leave the repository are refused by the path guard; the
// rest reach git only as the exact revision or file they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/dispatch_call.hpp"
#include "platform/path_style.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;
namespace fs = std::filesystem;

// Collects the relative names of files and folders, so two snapshots can be compared whatever
// order the directory is read in. It sees names only: a changed content goes unnoticed.
std::set<std::string> tree(const std::string& root) {
    std::set<std::string> files;
    // The iterator is kept by hand because skipping a folder's contents is a call on the iterator
    // itself, which a range-based loop would hide.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // Git may write its own files here even while reading, so neither this entry nor anything
        // below it counts.
        if (it->path().filename() == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        files.insert(fs::relative(it->path(), root).string());
    }
    return files;
}

// Spells line breaks and NUL the way the error message is expected to show them, so "HEAD", a line
// feed and "x" become HEAD\nx on one line. The revision test compares the whole message with this
// result; changing an escape here changes what that test demands.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\0') out += "\\u{0}";
        else out += c;
    }
    return out;
}

// One argument to test: key is the entry that receives each hostile value, so it is left out of
// base.
struct RevisionArgument {
    const char* command;
    const char* key;
    Json base;  // the other arguments, valid
};

// Gives each test a fresh repository with two commits, one unstaged change and one staged new
// file, plus the name snapshots that show whether a command left something behind.
class Injection : public ::testing::Test {
protected:
    void SetUp() override {
        repo.commit_file("a.txt", "a\n", "first");
        repo.commit_file("b.txt", "b\n", "second");
        repo.write("a.txt", "changed\n");
        // As a pattern this name matches a.txt and b.txt, as a literal only itself, so a command
        // that expands it gives a visibly different answer.
        repo.write("[ab].txt", "brackets\n");
        repo.git({"add", "[ab].txt"});
        // Taken after the last setup write; otherwise the fixture's own files would count as
        // created by a command.
        before = tree(repo.path());
        cwd_before = tree(fs::current_path().string());
    }

    void expect_nothing_created(const std::string& what) {
        EXPECT_EQ(tree(repo.path()), before) << what;
        // The current folder is watched as well, because a relative output path that reached git
        // could be written there instead of in the repository.
        EXPECT_EQ(tree(fs::current_path().string()), cwd_before) << what;
    }

    TempRepo repo;
    std::set<std::string> before;
    std::set<std::string> cwd_before;
};

TEST_F(Injection, RevisionsAndBranchesAreRefusedBeforeGitStarts) {
    const std::string path = repo.path();
    const RevisionArgument arguments[] = {
        {"get_diff", "commit", {{"path", path}}},
        {"get_file_diff", "commit", {{"path", path}, {"filePath", "a.txt"}}},
        {"get_commit_files", "commit", {{"path", path}}},
        {"read_file_base64", "rev", {{"repoPath", path}, {"filePath", "a.txt"}}},
        {"get_diff_range", "fromRef", {{"path", path}, {"toRef", "HEAD"}}},
        {"get_diff_range", "toRef", {{"path", path}, {"fromRef", "HEAD"}}},
        {"get_branch_diff", "branch", {{"path", path}, {"base", "main"}}},
        {"get_branch_diff", "base", {{"path", path}, {"branch", "main"}}},
    };
    // The length 15 covers HEAD, the NUL and the ten characters of --output=x; without it the
    // string would end at HEAD and be a valid revision.
    const std::string values[] = {"--upload-pack=touch x", "--output=x", "-p", "HEAD\nx", "HEAD\rx",
                                  std::string("HEAD\0--output=x", 15), ""};
    // Created after the fixture is ready, so the recorded calls come from the commands under test.
    RecordingGit git;
    for (const auto& argument : arguments) {
        for (const auto& value : values) {
            Json args = argument.base;
            // Works on a copy of base, so a value never carries over into the next round.
            args[argument.key] = value;
            std::string what = std::string(argument.command) + " " + argument.key + "=" + escaped(value);
            auto reply = call(argument.command, args);
            EXPECT_FALSE(reply.ok) << what;
            EXPECT_EQ(reply.value, "Invalid revision '" + escaped(value) + "'") << what;
            EXPECT_TRUE(git.calls().empty()) << what;
            // Without this, one command that reached git would make the following rounds fail as
            // well.
            git.clear();
        }
    }
    expect_nothing_created("revisions");
}

TEST_F(Injection, TheIgnoredBranchOfGetCommitsNeverReachesGit) {
    RecordingGit git;
    for (const std::string value : {"--output=x", "--upload-pack=touch x", "a\nb"}) {
        // Both setup commits come back: the value neither fails the call nor filters the list.
        EXPECT_EQ(call_ok("get_commits", {{"path", repo.path()}, {"branch", value}}).size(), 2u);
        for (const auto& c : git.calls()) EXPECT_EQ(c.find("output"), std::string::npos) << c;
    }
    expect_nothing_created("branch");
}

// True means the value is skipped. On a host without drive letters "c:x" is an ordinary file name,
// so no refusal can be expected; on Windows this returns false and such values are tested. The
// size check comes first because path[1] is read.
bool is_drive_path(std::string_view path) {
    return platform::host_path_style() != platform::PathStyle::windows && path.size() >= 2 && path[1] == ':';
}

TEST_F(Injection, PathsOutsideTheRepositoryAreRefusedByTheGuard) {
    const std::string path = repo.path();
    struct PathArgument {
        const char* command;
        Json base;
    };
    // Commands with a staged flag or an optional revision appear in more than one form, since each
    // form may read the file by a different route and must apply the guard on all of them.
    const PathArgument arguments[] = {
        {"get_file_diff", {{"path", path}, {"commit", "HEAD"}}},
        {"get_local_file_diff", {{"path", path}, {"staged", false}}},
        {"get_file_patch", {{"path", path}, {"staged", true}}},
        {"get_file_with_changes", {{"path", path}, {"staged", false}}},
        {"get_file_with_changes", {{"path", path}, {"staged", true}}},
        {"read_file_base64", {{"repoPath", path}}},
        {"read_file_base64", {{"repoPath", path}, {"rev", "HEAD"}}},
    };
    struct Value {
        std::string path;
        const char* message;
    };
    // The .GIT case shows that the check ignores letter case and looks at inner components too.
    // The last value contains both a NUL and "..", and the expected message means that the NUL is
    // noticed first.
    const Value values[] = {
        {"../x", "Path traversal ('..') is not allowed"},
        {"a/../../etc/passwd", "Path traversal ('..') is not allowed"},
        {"/etc/passwd", "Only repository-relative paths are allowed"},
        {"C:\\Windows\\win.ini", "Only repository-relative paths are allowed"},
        {"c:x", "Only repository-relative paths are allowed"},
        {".git/config", "Reading .git internals is not allowed"},
        {"sub/.GIT/HEAD", "Reading .git internals is not allowed"},
        {std::string("a.txt\0../../x", 13), "Paths cannot contain NUL characters"},
    };
    RecordingGit git;
    for (const auto& argument : arguments) {
        for (const auto& value : values) {
            // Drive letters are refused only where the system has them; here "c:x" is a file name.
            if (is_drive_path(value.path)) continue;
            Json args = argument.base;
            args["filePath"] = value.path;
            std::string what = std::string(argument.command) + " " + escaped(value.path);
            EXPECT_EQ(call_error(argument.command, args), value.message) << what;
            EXPECT_TRUE(git.calls().empty()) << what;
            git.clear();
        }
    }
    expect_nothing_created("guarded paths");
}

TEST_F(Injection, OtherValuesActOnExactlyTheNamedFileOrFail) {
    const std::string path = repo.path();
    const std::string values[] = {"--output=x", "--upload-pack=touch x", "ext::sh -c touch% x", ":(glob)*",
                                  "*.txt", "[ab].txt", "a.txt\nb.txt", "-p"};
    for (const auto& value : values) {
        std::string what = escaped(value);
        // Only "[ab].txt" exists (staged, new); no other value names a file.
        bool exists = value == "[ab].txt";
        // Only one file is staged, so a value treated as a pattern, such as *.txt, would wrongly
        // find it and give one entry instead of none.
        auto staged = call_ok("get_local_file_diff", {{"path", path}, {"filePath", value}, {"staged", true}});
        ASSERT_EQ(staged["files"].size(), exists ? 1u : 0u) << what;
        if (exists) {
            EXPECT_EQ(staged["files"][0]["path"], value);
        }
        // The unstaged change is in a.txt. Expanded as a pattern, [ab].txt would match that file
        // and return its diff, so zero entries proves the literal reading.
        EXPECT_EQ(call_ok("get_local_file_diff", {{"path", path}, {"filePath", value}, {"staged", false}})["files"].size(), 0u)
            << what;
        EXPECT_EQ(call_ok("get_file_patch", {{"path", path}, {"filePath", value}, {"staged", false}}), "") << what;
        // HEAD is the commit that added b.txt, which the same pattern would also match.
        EXPECT_EQ(call_ok("get_file_diff", {{"path", path}, {"commit", "HEAD"}, {"filePath", value}})["hunks"].size(), 0u)
            << what;
        // The staged file holds one line; for a name that does not exist the command still
        // succeeds, with no lines.
        auto with_changes = call_ok("get_file_with_changes", {{"path", path}, {"filePath", value}, {"staged", true}});
        EXPECT_EQ(with_changes["lines"].size(), exists ? 1u : 0u) << what;
        auto base64 = call("read_file_base64", {{"repoPath", path}, {"filePath", value}, {"rev", "HEAD"}});
        // This holds for [ab].txt too, which is staged but was never committed.
        EXPECT_FALSE(base64.ok) << what;
        // The message repeats the path unescaped, so the value with a line break is compared raw,
        // unlike in the revision message.
        EXPECT_EQ(base64.value, "'" + value + "' does not exist at revision 'HEAD'") << what;
    }
    // Revision-like values that git takes: a transport name or pathspec magic is only an unknown revision.
    for (const std::string value : {"ext::sh -c touch% x", ":(glob)*", "HEAD:../../x", "HEAD@{-1}x"}) {
        // These values pass the check on form and fail only because they name no commit, so just
        // the failure is asserted, not its text.
        EXPECT_FALSE(call("get_diff", {{"path", path}, {"commit", value}}).ok) << value;
        EXPECT_FALSE(call("get_diff_range", {{"path", path}, {"fromRef", value}, {"toRef", "HEAD"}}).ok) << value;
        auto read = call("read_file_base64", {{"repoPath", path}, {"filePath", "a.txt"}, {"rev", value}});
        EXPECT_FALSE(read.ok) << value;
    }
    expect_nothing_created("literal values");
}

}  // namespace
}  // namespace quorvane::testing
