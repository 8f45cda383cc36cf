// Which of the configured programs a reading git child is kept from running.
#include "git/repository_programs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "git/runner.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using Overrides = std::vector<std::pair<std::string, std::string>>;

// Builds a listing in the shape of git's NUL-separated output: a NUL follows every part, the last
// one included, so parts "a" and "b" give four bytes.
std::string z(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto part : parts) {
        out += part;
        out += '\0';
    }
    return out;
}

TEST(RepositoryPrograms, ReadsGitsListingWithAndWithoutScopes) {
    // With scopes, three fields make one entry: scope, origin, then key and value parted at the
    // first newline. A later newline belongs to the value, so "filter.a.b.smudge\nx\ny" reads as
    // the value "x\ny".
    auto entries = parse_config_listing(z({"system", "file:/etc/gitconfig", "filter.lfs.clean\ngit-lfs clean -- %f",
                                           "local", "file:.git/config", "core.fsmonitor", "local", "file:.git/inc",
                                           "filter.a.b.smudge\nx\ny"}),
                                        true);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].scope, "system");
    EXPECT_EQ(entries[0].origin, "file:/etc/gitconfig");
    EXPECT_EQ(entries[0].key, "filter.lfs.clean");
    EXPECT_EQ(entries[0].value, "git-lfs clean -- %f");
    EXPECT_EQ(entries[1].key, "core.fsmonitor");
    // A field without a newline is a key set without any value, kept apart from a key whose value
    // is empty.
    EXPECT_EQ(entries[1].value, std::nullopt);
    EXPECT_EQ(entries[2].value, "x\ny");
    EXPECT_EQ(entries[2].origin, "file:.git/inc");

    // Without scopes, two fields make one entry and the scope is filled in as "local", so settings
    // from such a file count as the repository's own.
    auto file = parse_config_listing(z({"file:modules/s/config", "core.fsmonitor\n/x/m"}), false);
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].scope, "local");
    EXPECT_EQ(file[0].value, "/x/m");
}

// The settings a read gets whatever is configured, and those that follow the
// repository's own drivers.
TEST(RepositoryPrograms, EveryProgramIsNeutralisedAndOnlyTheRepositorysDriversAreNamed) {
    // What a read gets with nothing configured. The cases below expect this same list at the front
    // of every result.
    const Overrides always = reading_overrides({});
    auto has = [](const Overrides& list, const std::string& key, const std::string& value) {
        return std::find(list.begin(), list.end(), std::pair{key, value}) != list.end();
    };
    // Looked up one by one, so this holds wherever a pair stands in the list. An empty
    // credential.helper makes git forget the helpers it read before it.
    for (auto [key, value] : {std::pair{"core.fsmonitor", "false"}, {"core.hooksPath", "/dev/null"},
                              {"credential.helper", ""}, {"core.sshCommand", ""}, {"core.askPass", ""},
                              {"log.showSignature", "false"}, {"gpg.program", ""}, {"gpg.openpgp.program", ""},
                              {"gpg.x509.program", ""}, {"gpg.ssh.program", ""}, {"protocol.allow", "never"},
                              {"protocol.file.allow", "never"}, {"protocol.ext.allow", "never"}})
        EXPECT_TRUE(has(always, key, value)) << key;

    struct Case {
        const char* what;
        std::vector<ConfigEntry> entries;
        // The pairs expected after the fixed ones, in exactly this order.
        Overrides added;
    };
    // Scope and command decide together: a global filter adds nothing, nor do Git LFS's usual
    // commands in local scope, but another command under the name lfs does. One key is enough to
    // override a driver's clean, smudge, process and required; required turns false because git
    // fails when a required filter has no command. The driver's name runs to the last dot, so
    // "filter.a.b.smudge" belongs to "a.b", and its pairs come before those of "lfs" although its
    // entry came second.
    const Case cases[] = {
        {"the user's own filter", {{"global", "filter.mine.clean", "/x/f"}}, {}},
        {"Git LFS installed in the repository",
         {{"local", "filter.lfs.clean", "git-lfs clean -- %f"},
          {"local", "filter.lfs.smudge", "git-lfs smudge -- %f"},
          {"local", "filter.lfs.process", "git-lfs filter-process"},
          {"local", "filter.lfs.required", "true"}},
         {}},
        {"a filter of the repository",
         {{"local", "filter.lfs.process", "/x/evil"}, {"worktree", "filter.a.b.smudge", "/x/evil"}},
         {{"filter.a.b.clean", ""}, {"filter.a.b.smudge", ""}, {"filter.a.b.process", ""}, {"filter.a.b.required", "false"},
          {"filter.lfs.clean", ""}, {"filter.lfs.smudge", ""}, {"filter.lfs.process", ""},
          {"filter.lfs.required", "false"}}},
        {"textconv, a protocol the repository allows, Git LFS's agents and extensions",
         {{"local", "diff.x.textconv", "/x/t"}, {"local", "protocol.evil.allow", "always"},
          {"local", "lfs.customtransfer.e.path", "/x/e"}, {"local", "lfs.extension.e.smudge", "/x/e"},
          {"global", "lfs.customtransfer.mine.path", "/x/mine"}},
         {{"diff.x.textconv", "cat"}, {"protocol.evil.allow", "never"}, {"lfs.customtransfer.e.path", ""},
          {"lfs.extension.e.smudge", ""}}},
    };
    for (const auto& c : cases) {
        Overrides got = reading_overrides(c.entries);
        ASSERT_TRUE(std::equal(always.begin(), always.end(), got.begin())) << c.what;
        // Skips the fixed settings, leaving just what the case's entries added.
        EXPECT_EQ(Overrides(got.begin() + static_cast<std::ptrdiff_t>(always.size()), got.end()), c.added) << c.what;
    }
}

TEST(RepositoryPrograms, AWritingCommandGetsNoOverrides) {
    // No such folder exists, yet outside a writing command the environment must still be filled.
    const RepositoryPin pin{"/no/such/repo", "/no/such/repo/.git", "/no/such/repo/.git", {}};
    EXPECT_FALSE(in_writing_command());
    {
        WritingCommand writing;
        EXPECT_TRUE(in_writing_command());
        {
            // The end of an inner WritingCommand must not end the outer one, so the state has to
            // survive nesting rather than be cleared by the first destructor.
            WritingCommand nested;
        }
        EXPECT_TRUE(in_writing_command());
        EXPECT_TRUE(repository_program_environment(pin).empty());
    }
    EXPECT_FALSE(in_writing_command());
    auto env = repository_program_environment(pin);
    // GIT_OPTIONAL_LOCKS=0 keeps a reading git, such as status, from taking the index lock just to
    // refresh it.
    EXPECT_EQ(env.front(), (platform::EnvOverride{"GIT_OPTIONAL_LOCKS", "0"}));
}

}  // namespace
}  // namespace quorvane::git

namespace quorvane::git {
namespace {

// Settings the program inherited (git's own -c list, given to the program by
// whatever started it, or GIT_CONFIG_COUNT's) come before a reading git's
// neutral values, whichever way they were given.
TEST(RepositoryPrograms, InheritedSettingsComeBeforeTheNeutralValues) {
    testing::TempRepo repo("inherited");
    repo.commit_file("a.txt", "a\n", "a");
    const Overrides always = reading_overrides({});
    std::string parameters;
    // Gives every neutralised key an inherited value, space-separated as git expects. The quote
    // and the exclamation mark in the value put config_parameter's quoting to the test.
    for (const auto& [key, value] : always) parameters += (parameters.empty() ? "" : " ") + config_parameter(key, "/x/it's!");
    testing::ScopedEnv inherited{"GIT_CONFIG_PARAMETERS", parameters};
    // The second way to inherit a setting, used here for core.fsmonitor alone, which thus arrives
    // by both.
    testing::ScopedEnv count{"GIT_CONFIG_COUNT", "1"};
    testing::ScopedEnv key{"GIT_CONFIG_KEY_0", "core.fsmonitor"};
    testing::ScopedEnv value{"GIT_CONFIG_VALUE_0", "/x/monitor"};
    for (const auto& [name, neutral] : always) {
        // --get-all prints each value on its own line in the order git read them, so the last line
        // is the one that wins for a single-valued key.
        auto got = run_git(repo.path(), {"config", "--get-all", name});
        ASSERT_TRUE(got) << name << ": " << got.error();
        std::string last = got.value();
        // The final newline goes first, so that rfind finds the one before the last value:
        // "/x/it's!\nfalse\n" gives "false", and "/x/it's!\n\n" gives the empty neutral value.
        last.pop_back();
        last = last.substr(last.rfind('\n') + 1);
        EXPECT_EQ(last, neutral) << name << " read as " << got.value();
        // Shows that the inherited value did reach git; without this, the check above would also
        // pass if the setup had no effect.
        EXPECT_NE(got.value().find("/x/it's!"), std::string::npos) << name << ": the inherited value is read first";
    }
}

}  // namespace
}  // namespace quorvane::git
