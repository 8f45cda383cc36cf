// A git that changes the repository ends as it would have ended had the program
// that started it lived on: killing the caller half way through a rebase, a
// conflicting merge or a conflicting stash pop leaves the repository exactly as
// an undisturbed run leaves it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "git/core.hpp"
#include "git/repository_programs.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;
using testing::TempRepo;

struct Operation {
    const char* name;
    // Builds the repository shape the operation starts from.
    std::function<void(const TempRepo&)> prepare;
    GitArgs args;
};

// Every file git writes into the working tree passes a filter that takes a while
// and marks that it ran, so the caller can be killed while git is at work.
void slow_checkout(const TempRepo& repo, const fs::path& mark) {
    repo.git({"config", "filter.slow.smudge", "touch '" + mark.string() + "'; sleep 0.04; cat"});
    repo.git({"config", "filter.slow.clean", "cat"});
    std::ofstream(repo.file(".git/info/attributes")) << "*.txt filter=slow\n";
}

void numbered_files(const TempRepo& repo, const std::string& prefix, int count, const std::string& text) {
    for (int i = 0; i < count; ++i) repo.write(prefix + std::to_string(i) + ".txt", text + std::to_string(i) + "\n");
}

const Operation operations[] = {
    {"rebase of thirty commits",
     [](const TempRepo& repo) {
         numbered_files(repo, "t", 30, "base ");
         repo.commit("Base");
         repo.branch("topic");
         repo.checkout("topic");
         for (int i = 0; i < 30; ++i) repo.commit_file("t" + std::to_string(i) + ".txt", "topic\n", "Pick " + std::to_string(i));
         repo.checkout("main");
         repo.commit_file("other.txt", "main\n", "Main moves on");
         repo.checkout("topic");
     },
     {"rebase", "main"}},
    {"merge with forty conflicts",
     [](const TempRepo& repo) {
         numbered_files(repo, "c", 40, "base ");
         repo.commit("Base");
         repo.branch("topic");
         repo.checkout("topic");
         numbered_files(repo, "c", 40, "theirs ");
         repo.commit("Theirs");
         repo.checkout("main");
         numbered_files(repo, "c", 40, "ours ");
         repo.commit("Ours");
     },
     {"merge", "topic"}},
    {"stash pop with conflicts and an untracked file",
     [](const TempRepo& repo) {
         numbered_files(repo, "s", 20, "base ");
         repo.commit("Base");
         numbered_files(repo, "s", 20, "stashed ");
         repo.write("untracked.txt", "not in git\n");
         repo.git({"stash", "push", "--include-untracked"});
         numbered_files(repo, "s", 20, "committed ");
         repo.commit("Meanwhile");
     },
     {"stash", "pop"}},
};

// What the repository holds: every working-tree file's bytes, the refs, the index,
// and which of git's state files and locks exist.
std::string snapshot(const TempRepo& repo) {
    std::ostringstream out;
    // Read while git may still be at work: a read that fails shows as its failure.
    auto git = [&](const std::vector<std::string>& args) {
        auto run = repo.try_git(args);
        return run.exit_code == 0 ? run.out : "failed: " + run.err;
    };
    std::map<std::string, std::string> files;
    const fs::path root(repo.path());
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(root, walk); !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
        auto relative = it->path().lexically_relative(root).generic_string();
        if (relative == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code ec;
        if (it->is_regular_file(ec)) {
            std::ifstream file(it->path(), std::ios::binary);
            files[relative] = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& [path, bytes] : files) out << path << ":" << bytes << "\n";
    // Commits are named by their trees and subjects: the two repositories' commits
    // were made at different times.
    out << git({"for-each-ref", "--format=%(refname) %(tree)"});
    out << git({"log", "--format=%T %s", "HEAD"});
    out << git({"ls-files", "--stage"});
    const std::string stashes = git({"stash", "list"});
    out << "stashes " << std::count(stashes.begin(), stashes.end(), '\n') << "\n";
    for (auto it = fs::recursive_directory_iterator(root / ".git", walk); !walk && it != fs::recursive_directory_iterator();
         it.increment(walk)) {
        auto name = it->path().filename().string();
        if (name.ends_with(".lock") || name == "MERGE_HEAD" || name == "AUTO_MERGE" || name == "rebase-merge" ||
            name == "rebase-apply" || name == "CHERRY_PICK_HEAD")
            out << "state " << it->path().lexically_relative(root).generic_string() << "\n";
    }
    return out.str();
}

void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }

class WritingGitOutlivesCaller : public ::testing::TestWithParam<Operation> {};

TEST_P(WritingGitOutlivesCaller, KillingTheCallerHalfWayChangesNothingInTheOutcome) {
    const Operation& operation = GetParam();
    GitRunOptions options;
    options.no_editor = true;

    TempRepo undisturbed("undisturbed");
    operation.prepare(undisturbed);
    slow_checkout(undisturbed, testing::make_temp_dir("mark") / "ran");
    {
        WritingCommand writing;
        ASSERT_TRUE(run_git_child(undisturbed.path(), operation.args, options).ok());
    }
    const std::string expected = snapshot(undisturbed);

    TempRepo killed("killed");
    operation.prepare(killed);
    const fs::path mark = testing::make_temp_dir("mark") / "ran";
    slow_checkout(killed, mark);
    pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        WritingCommand writing;
        (void)run_git_child(killed.path(), operation.args, options);
        ::_exit(0);
    }
    ASSERT_TRUE(testing::wait_until([&] { return fs::exists(mark); })) << operation.name;
    ::kill(caller, SIGKILL);
    int status = 0;
    ::waitpid(caller, &status, 0);
    // git goes on alone; it has finished once the repository reads as the undisturbed one.
    std::string seen;
    EXPECT_TRUE(testing::wait_until([&] { return (seen = snapshot(killed)) == expected; }, std::chrono::seconds(20)))
        << operation.name << "\nexpected:\n" << expected << "\nseen:\n" << seen;
}

INSTANTIATE_TEST_SUITE_P(Operations, WritingGitOutlivesCaller, ::testing::ValuesIn(operations),
                         [](const auto& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvane::git
