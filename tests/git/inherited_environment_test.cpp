// Every environment variable that git and Git LFS document is classified, so a
// newer git that reads a new variable fails here until it is; and a git child
// keeps of the inherited environment only what its class allows.
#include "git/inherited_environment.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

// Every GIT_* name in a text (a manual page, a listing), without the
// placeholders' stems ("GIT_CONFIG_KEY_" of GIT_CONFIG_KEY_<n>).
std::set<std::string> variables_named(const std::string& text) {
    std::set<std::string> names;
    static const std::regex name(R"(\bGIT_[A-Z0-9_]*[A-Z0-9]\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

std::string manual(const std::string& page) {
    auto shown = testing::run_program({"git", "help", page}, testing::make_temp_dir("man"), {{"MANWIDTH", "200"}, {"PAGER", "cat"}, {"MANPAGER", "cat"}});
    return shown.exit_code == 0 ? shown.out : std::string();
}

TEST(InheritedEnvironment, EveryVariableGitAndGitLfsDocumentIsClassified) {
    std::set<std::string> names;
    for (const char* page : {"git", "config"}) {
        std::string text = manual(page);
        ASSERT_FALSE(text.empty()) << "git help " << page << " showed nothing";
        names.merge(variables_named(text));
    }
    // The variables git itself calls the repository's, which it never passes to another repository's git.
    auto local = testing::run_program({"git", "rev-parse", "--local-env-vars"}, testing::make_temp_dir("local"));
    ASSERT_EQ(local.exit_code, 0) << local.err;
    const auto repository_variables = variables_named(local.out);
    names.insert(repository_variables.begin(), repository_variables.end());
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/man/man1")) {
        std::string file = entry.path().filename().string();
        if (!file.starts_with("git-lfs")) continue;
        auto text = testing::run_program({"gzip", "-dc", entry.path().string()}, testing::make_temp_dir("lfs-man"));
        names.merge(variables_named(text.out));
    }
    ASSERT_GT(names.size(), 80u);
    for (const auto& name : names) EXPECT_NE(git_environment_variable(name), nullptr) << name << " is not classified";
    for (const auto& name : repository_variables) {
        const auto* variable = git_environment_variable(name);
        ASSERT_NE(variable, nullptr) << name;
        // git hands its own -c settings on to the gits it starts; they are the user's configuration.
        if (name == "GIT_CONFIG_PARAMETERS" || name == "GIT_CONFIG_COUNT") continue;
        EXPECT_EQ(variable->use, EnvironmentUse::where) << name << " says which repository git works on";
    }
}

TEST(InheritedEnvironment, AGitChildKeepsOnlyWhatItsClassAllows) {
    struct Case {
        const char* entry;
        bool kept_reading;
        bool kept_writing;
    };
    const Case cases[] = {
        {"GIT_DIR=/elsewhere/.git", false, false},
        {"GIT_NAMESPACE=other", false, false},
        {"GIT_CONFIG=/elsewhere/config", false, false},
        {"GIT_ICASE_PATHSPECS=1", false, false},
        {"GIT_DIFF_OPTS=-u0", false, false},
        {"GIT_SSH_COMMAND=ssh -i key", false, true},
        {"GIT_EXTERNAL_DIFF=/x/diff", false, true},
        {"GIT_SSL_NO_VERIFY=1", false, true},
        {"SSH_ASKPASS=/x/ask", false, true},
        {"GIT_CONFIG_GLOBAL=/home/me/.gitconfig", true, true},
        {"GIT_CONFIG_KEY_3=user.name", true, true},
        {"GIT_TRACE2_EVENT=/tmp/t", true, true},
        {"GIT_AUTHOR_NAME=Me", true, true},
        {"GIT_LFS_SKIP_SMUDGE=1", true, true},
        {"GIT_SOMETHING_NEWER=1", false, true},
        {"PATH=/usr/bin", true, true},
        {"HOME=/home/me", true, true},
    };
    for (const auto& c : cases) {
        const char* environment[] = {c.entry, nullptr};
        const std::string name(c.entry, std::string_view(c.entry).find('='));
        for (bool reading : {true, false}) {
            auto removals = inherited_environment_removals(environment, reading);
            const bool kept = removals.empty();
            EXPECT_EQ(kept, reading ? c.kept_reading : c.kept_writing) << c.entry << (reading ? " reading" : " writing");
            if (!kept) {
                EXPECT_EQ(removals, (std::vector<platform::EnvOverride>{{name, std::nullopt}})) << c.entry;
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::git
