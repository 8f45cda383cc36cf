// A named pipe where git reads a file of the repository makes git wait for
// ever. Opening the folder answers at once with a message naming the file; a
// pipe elsewhere (a folder's own .gitignore, a ref, a pack index) ends at the
// read time limit with a message saying so, the history walk included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(BlockingFiles, APipeAtAFileGitReadsIsNamedBeforeGitRuns) {
    for (const char* place : {".gitignore", ".git/info/exclude", ".gitattributes", ".mailmap", ".git/info/attributes"}) {
        TempRepo repo("piped");
        repo.commit_file("a.txt", "a\n", "first");
        fs::create_directories(repo.file(".git/info"));
        fs::remove(repo.file(place));
        ASSERT_EQ(::mkfifo(repo.file(place).c_str(), 0600), 0);
        const std::string expected = "'" + std::string(place) +
                                     "' in this repository is a named pipe, socket or device, not a file, so git was not run";
        for (const char* command : {"open_repository", "get_repo_info", "get_working_dir_status", "stage_all"})
            EXPECT_EQ(call_error(command, {{"path", repo.path()}}), expected) << command;
    }
}

TEST(BlockingFiles, APipeTheConfigurationNamesIsNamedToo) {
    TempRepo repo("named-pipe");
    repo.commit_file("a.txt", "a\n", "first");
    fs::path pipe = make_temp_dir("pipes") / "excludes";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    repo.git({"config", "core.excludesFile", pipe.string()});
    EXPECT_EQ(call_error("get_repo_info", {{"path", repo.path()}}),
              "'" + pipe.string() + "' in this repository is a named pipe, socket or device, not a file, so git was not run");
}

TEST(BlockingFiles, AReadThatWaitsIsStoppedAtTheTimeLimit) {
    TempRepo repo("waiting");
    repo.commit_file("sub/a.txt", "a\n", "first");
    ASSERT_EQ(::mkfifo(repo.file("sub/.gitignore").c_str(), 0600), 0);
    const auto limit = test_limit(std::chrono::milliseconds(1500));
    ScopedEnv short_limit("QUORVANE_GIT_READ_TIME_LIMIT_MS", std::to_string(limit.count()));
    const auto started = std::chrono::steady_clock::now();
    const std::string error = call_error("get_repo_info", {{"path", repo.path()}});
    EXPECT_EQ(error.rfind("git did not finish within ", 0), 0u) << error;
    EXPECT_NE(error.find("and was stopped"), std::string::npos) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20 * limit);
}

// A pipe at one of git's own files that only some commands read: the history
// and the other reads answer with a message within the read limit, none waits for ever.
TEST(BlockingFiles, APipeAtGitsOwnFilesEndsTheHistoryWithAMessage) {
    const auto limit = test_limit(std::chrono::milliseconds(500));
    ScopedEnv short_limit("QUORVANE_GIT_READ_TIME_LIMIT_MS", std::to_string(limit.count()));
    const char* places[] = {".git/refs/heads/main", ".git/objects/info/alternates", ".git/shallow", ".git/refs/stash",
                            "pack index", ".git/objects/info/commit-graph"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        TempRepo repo("piped-history");
        for (int i = 0; i < 3; ++i) repo.commit_file("a.txt", std::to_string(i) + "\n", "commit " + std::to_string(i));
        repo.git({"repack", "-adq"});
        repo.git({"commit-graph", "write", "--reachable"});
        fs::path pipe = repo.file(place);
        if (std::string(place) == "pack index")
            for (const auto& entry : fs::directory_iterator(repo.file(".git/objects/pack")))
                if (entry.path().extension() == ".idx") pipe = entry.path();
        fs::remove(pipe);
        fs::create_directories(pipe.parent_path());
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        for (const char* command : {"get_commits", "get_commits_for_graph"}) {
            const auto started = std::chrono::steady_clock::now();
            auto reply = call(command, {{"path", repo.path()}});
            EXPECT_LT(std::chrono::steady_clock::now() - started, 20 * limit) << command;
            EXPECT_NE(reply.error().find("git did not finish within "), std::string::npos) << command << " " << reply;
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
