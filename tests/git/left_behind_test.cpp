// What a git that did not finish leaves behind is named, and what a git that
// stopped as git stops leaves is not.
#include "git/left_behind.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "git/repository.hpp"
#include "platform/running_processes.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

std::vector<LeftBehind> found_in(const TempRepo& repo) { return repo_state(repo.path()).left_behind; }

// Two branches that change the same files differently, main checked out.
void conflicting_branches(const TempRepo& repo) {
    repo.write("a.txt", "base\n");
    repo.write("b.txt", "base\n");
    repo.commit("Base");
    repo.branch("topic");
    repo.checkout("topic");
    repo.write("a.txt", "theirs\n");
    repo.write("b.txt", "theirs\n");
    repo.commit("Theirs");
    repo.checkout("main");
    repo.write("a.txt", "ours\n");
    repo.write("b.txt", "ours\n");
    repo.commit("Ours");
}

TEST(LeftBehind, LocksThatNoProcessHoldsAreNamedAndAHeldOneIsNot) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "First");
    EXPECT_TRUE(found_in(repo).empty());
    for (const char* lock : {".git/index.lock", ".git/index.stash.4242.lock", ".git/refs/heads/main.lock"})
        std::ofstream(repo.file(lock)) << "";
    const int held = ::open(repo.file(".git/HEAD.lock").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    auto found = found_in(repo);
    ::close(held);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, "stale_lock");
    std::sort(found[0].paths.begin(), found[0].paths.end());
    EXPECT_EQ(found[0].paths,
              (std::vector<std::string>{".git/index.lock", ".git/index.stash.4242.lock", ".git/refs/heads/main.lock"}));
}

TEST(LeftBehind, AMergeCutOffBeforeItRecordedItsConflictsIsNamedWithItsFiles) {
    TempRepo repo;
    conflicting_branches(repo);
    EXPECT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);
    EXPECT_TRUE(found_in(repo).empty()) << "a merge stopped on conflicts is git's own state";

    // The same files, but git died before it wrote MERGE_HEAD and the conflicted index.
    std::filesystem::remove(repo.file(".git/MERGE_HEAD"));
    repo.git({"read-tree", "HEAD"});
    auto found = found_in(repo);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, "cut_off_merge");
    EXPECT_EQ(found[0].paths, (std::vector<std::string>{"a.txt", "b.txt"}));

    // Once the markers are edited out, nothing is left to name.
    repo.write("a.txt", "fixed\n");
    repo.write("b.txt", "fixed\n");
    EXPECT_TRUE(found_in(repo).empty());
}

TEST(LeftBehind, AStashPopStoppedOnConflictsIsNotNamed) {
    TempRepo repo;
    repo.commit_file("a.txt", "base\n", "Base");
    repo.write("a.txt", "stashed\n");
    repo.git({"stash"});
    repo.commit_file("a.txt", "committed\n", "Meanwhile");
    EXPECT_NE(repo.try_git({"stash", "pop"}).exit_code, 0);
    EXPECT_TRUE(found_in(repo).empty());
}

TEST(LeftBehind, ARebaseCutOffInsideAStepIsNamedWithTheStep) {
    TempRepo repo;
    conflicting_branches(repo);
    repo.checkout("topic");
    repo.commit_file("c.txt", "more\n", "More");
    EXPECT_NE(repo.try_git({"rebase", "main"}).exit_code, 0);
    EXPECT_TRUE(found_in(repo).empty()) << "a rebase stopped on conflicts is git's own state";

    // git recorded the next step as begun and died before it stopped or went on.
    const std::string more = repo.rev("topic");
    std::ofstream(repo.file(".git/rebase-merge/done"), std::ios::app) << "pick " << more << " More\n";
    auto found = found_in(repo);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, "cut_off_rebase_step");
    EXPECT_EQ(found[0].detail, "pick " + more + " More");
}

TEST(LeftBehind, AGitAtWorkFromOutsideIsNamedAloneWithItsCommandLineAndAReaderIsNot) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "First");
    std::ofstream(repo.file(".git/refs/heads/other.lock")) << "";
    // Gits that are no children of this process: started in sessions of their own by a shell
    // that exits. A reader that stays (as a pager would) comes first and is passed over.
    testing::run_program({"sh", "-c", "setsid -f sh -c 'sleep 30 | git cat-file --batch' < /dev/null > /dev/null 2>&1"},
                         repo.path());
    testing::run_program(
        {"sh", "-c", "setsid -f env 'GIT_EDITOR=sleep 30 #' git commit -q --allow-empty < /dev/null > /dev/null 2>&1"},
        repo.path());
    std::vector<LeftBehind> found;
    EXPECT_TRUE(testing::wait_until([&] { return !(found = found_in(repo)).empty() && found[0].kind == "git_at_work"; }));
    for (const char* program : {"git", "sleep"})
        for (const auto& process : platform::outside_processes_working_in(repo.path(), program)) ::kill(process.pid, SIGKILL);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].detail, "git commit -q --allow-empty");
}

}  // namespace
}  // namespace quorvane::git
