// A writing git that has printed nothing for the read time limit is listed with
// its command until it ends, and is never ended for it: it finishes once what
// held it comes, or stops when the user asks. A named pipe planted at the file a
// commit writes its message to holds git until someone reads the pipe.
#include "git/silent_writing_gits.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>

#include "git/repository_programs.hpp"
#include "git/runner.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::git {
namespace {

struct HeldCommit {
    testing::ScopedEnv limit{"QUORVANE_GIT_READ_TIME_LIMIT_MS", "200"};
    testing::TempRepo repo{"held"};
    std::string pipe;
    std::future<Result<std::string>> commit;

    HeldCommit() {
        repo.commit_file("a.txt", "a\n", "first");
        pipe = repo.path() + "/.git/COMMIT_EDITMSG";
        std::filesystem::remove(pipe);
        if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        commit = std::async(std::launch::async, [path = repo.path()] {
            WritingCommand writing;
            return run_git(path, {"commit", "-q", "--allow-empty", "-m", "second"});
        });
    }

    // A test that failed before releasing git still ends: a pipe opened both
    // ways lets git's open go through, and git fails on what it then reads.
    ~HeldCommit() {
        if (!commit.valid() || commit.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
        for (int round = 0; round < 100 && commit.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++round) {
            int fd = ::open(pipe.c_str(), O_RDWR);
            if (fd >= 0) ::close(fd);
        }
    }

    std::vector<SilentWritingGitEntry> listed() const { return silent_writing_gits(repo.path()); }

    // Takes what git writes into the pipe and gives it back when git reads the
    // message again, which lets git go on.
    void release() const {
        std::string message;
        int fd = ::open(pipe.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        fd = ::open(pipe.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, message.data(), message.size()), static_cast<ssize_t>(message.size()));
        ::close(fd);
    }
};

TEST(SilentWritingGits, AHeldCommitIsListedAndFinishesOnceReleased) {
    HeldCommit held;
    ASSERT_TRUE(testing::wait_until([&] { return !held.listed().empty(); })) << "the held commit was never listed";
    auto listed = held.listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].command, "git commit");
    EXPECT_EQ(listed[0].repository, held.repo.path());
    EXPECT_TRUE(silent_writing_gits("/some/other/repository").empty());
    // Long past the read time limit, git still runs.
    EXPECT_EQ(held.commit.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    held.release();
    auto result = held.commit.get();
    EXPECT_TRUE(result) << result.error();
    EXPECT_EQ(held.repo.git({"log", "-1", "--format=%s"}), "second\n");
    EXPECT_TRUE(held.listed().empty());
}

TEST(SilentWritingGits, TheUserCanStopAHeldCommit) {
    HeldCommit held;
    ASSERT_TRUE(testing::wait_until([&] { return !held.listed().empty(); }));
    const auto id = held.listed()[0].id;
    EXPECT_TRUE(stop_writing_git(id));
    auto result = held.commit.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Stopped as asked before it finished: git commit. What it had not done yet is not done; "
                              "the repository shows what it left.");
    EXPECT_TRUE(held.listed().empty());
    EXPECT_FALSE(stop_writing_git(id)) << "an ended git is no longer listed";
    EXPECT_EQ(held.repo.git({"log", "-1", "--format=%s"}), "first\n");
}

}  // namespace
}  // namespace quorvane::git
