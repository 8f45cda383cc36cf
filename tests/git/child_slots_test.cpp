// At most max_git_children git children run at once; the rest wait their turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "git/runner.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

TEST(GitChildren, ABurstQueuesInsteadOfStartingThemAllAtOnce) {
    auto dir = testing::make_temp_dir("running");
    auto log = dir.parent_path() / "counts.log";
    // Each child marks itself running, writes how many are running, and ends.
    const std::string script = "mkdir \"$0/$$\"; ls \"$0\" | wc -l >> \"$1\"; sleep 0.1; rmdir \"$0/$$\"";
    std::vector<std::thread> callers;
    for (int i = 0; i < 3 * max_git_children; ++i)
        callers.emplace_back([&] {
            platform::ProcessOptions options;
            options.program = "sh";
            options.args = {"-c", script, dir.string(), log.string()};
            EXPECT_EQ(run_git_process(options).exit_code, 0);
        });
    for (auto& caller : callers) caller.join();
    std::ifstream in(log);
    int most = 0, lines = 0;
    for (int count; in >> count; ++lines) most = std::max(most, count);
    EXPECT_EQ(lines, 3 * max_git_children);
    EXPECT_LE(most, max_git_children);
    EXPECT_GE(most, 2);  // they do run side by side
}

}  // namespace
}  // namespace quorvane::git
