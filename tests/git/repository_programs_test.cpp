// Which of the configured programs a reading git child is kept from running.
#include "git/repository_programs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::git {
namespace {

using Overrides = std::vector<std::pair<std::string, std::string>>;

std::string z(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto part : parts) {
        out += part;
        out += '\0';
    }
    return out;
}

TEST(RepositoryPrograms, ReadsGitsScopedListing) {
    auto entries = parse_scoped_config(z({"system", "filter.lfs.clean\ngit-lfs clean -- %f", "local", "core.fsmonitor",
                                          "local", "filter.a.b.smudge\nx\ny"}));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].scope, "system");
    EXPECT_EQ(entries[0].key, "filter.lfs.clean");
    EXPECT_EQ(entries[0].value, "git-lfs clean -- %f");
    EXPECT_EQ(entries[1].key, "core.fsmonitor");
    EXPECT_EQ(entries[1].value, std::nullopt);
    EXPECT_EQ(entries[2].value, "x\ny");
}

TEST(RepositoryPrograms, OnlyTheRepositorysOwnProgramsAreSwitchedOff) {
    const std::pair<std::string, std::string> no_hooks{"core.hooksPath", "/dev/null"};
    struct Case {
        const char* what;
        std::vector<ConfigEntry> entries;
        Overrides expected;
    };
    const Case cases[] = {
        {"nothing configured", {}, {no_hooks}},
        {"an fsmonitor program", {{"local", "core.fsmonitor", "/x/monitor"}}, {no_hooks, {"core.fsmonitor", "false"}}},
        {"git's own daemon", {{"global", "core.fsmonitor", "true"}}, {no_hooks}},
        {"the daemon as a bare key", {{"local", "core.fsmonitor", std::nullopt}}, {no_hooks}},
        {"the last value counts",
         {{"global", "core.fsmonitor", "true"}, {"local", "core.fsmonitor", "/x/m"}},
         {no_hooks, {"core.fsmonitor", "false"}}},
        {"the user's own filter", {{"global", "filter.mine.clean", "/x/f"}}, {no_hooks}},
        {"Git LFS installed in the repository",
         {{"local", "filter.lfs.clean", "git-lfs clean -- %f"},
          {"local", "filter.lfs.smudge", "git-lfs smudge -- %f"},
          {"local", "filter.lfs.process", "git-lfs filter-process"}},
         {no_hooks}},
        {"a filter of the repository",
         {{"local", "filter.lfs.process", "/x/evil"}, {"worktree", "filter.a.b.smudge", "/x/evil"}},
         {no_hooks,
          {"filter.a.b.clean", ""}, {"filter.a.b.smudge", ""}, {"filter.a.b.process", ""}, {"filter.a.b.required", "false"},
          {"filter.lfs.clean", ""}, {"filter.lfs.smudge", ""}, {"filter.lfs.process", ""},
          {"filter.lfs.required", "false"}}},
        {"Git LFS transfer agents of the repository",
         {{"local", "lfs.standalonetransferagent", "evil"}, {"global", "lfs.customtransfer.mine.path", "/x/mine"}},
         {no_hooks, {"lfs.standalonetransferagent", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(reading_overrides(c.entries), c.expected) << c.what;
}

TEST(RepositoryPrograms, AWritingCommandGetsNoOverrides) {
    EXPECT_FALSE(in_writing_command());
    {
        WritingCommand writing;
        EXPECT_TRUE(in_writing_command());
        {
            WritingCommand nested;
        }
        EXPECT_TRUE(in_writing_command());
        EXPECT_TRUE(repository_program_environment("/no/such/repo").empty());
    }
    EXPECT_FALSE(in_writing_command());
    auto env = repository_program_environment("/no/such/repo");
    EXPECT_EQ(env.front(), (platform::EnvOverride{"GIT_OPTIONAL_LOCKS", "0"}));
}

}  // namespace
}  // namespace quorvane::git
