// Every configuration variable that git and Git LFS document is classified as
// naming a program (or a transport) or not, so a newer git that documents a
// new variable fails here until it is classified.
#include "git/program_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

// Both lists in one set, patterns spelled as they are in the tables. A name present in both would
// vanish here unnoticed, which is why NoVariableIsInBothClasses checks for that separately.
std::set<std::string> classified() {
    std::set<std::string> names;
    for (const auto& setting : program_settings()) names.emplace(setting.pattern);
    for (auto name : inert_settings()) names.emplace(name);
    return names;
}

// The set drops repeated lines and the order of the text, which is enough for callers that look at
// each line by itself.
std::set<std::string> lines_of(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

TEST(ProgramSettings, EveryVariableGitDocumentsIsClassified) {
    auto listed = testing::run_program({"git", "help", "--config"}, testing::make_temp_dir("help"));
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    auto names = lines_of(listed.out);
    // Without a lower bound, an empty or shortened listing would let the loop below pass with
    // little or nothing checked.
    ASSERT_GT(names.size(), 500u);
    const auto known = classified();
    // The lookup compares exact text, so placeholders such as <driver> and the letter case must be
    // written in the tables as git prints them.
    for (const auto& name : names) EXPECT_TRUE(known.contains(name)) << name << " is not classified";
}

// Git LFS's manual lists its variables as "\f(CRlfs.<name>\fP" headings.
TEST(ProgramSettings, EveryVariableGitLfsDocumentsIsClassified) {
    const std::filesystem::path manual = "/usr/share/man/man5/git-lfs-config.5.gz";
    if (!std::filesystem::exists(manual)) GTEST_SKIP() << "Git LFS's manual is not installed";
    auto text = testing::run_program({"gzip", "-dc", manual.string()}, testing::make_temp_dir("lfs-man"));
    ASSERT_EQ(text.exit_code, 0) << text.err;
    // The whole line must be the heading: "\f(CRlfs.url\fP" gives lfs.url as the first group,
    // while a name mentioned inside a sentence does not match.
    const std::regex heading(R"(^\\f\(CR((lfs|remote)\.[^\\ ]+)\\fP$)");
    const auto known = classified();
    std::size_t seen = 0;
    for (const auto& line : lines_of(text.out)) {
        std::smatch match;
        if (!std::regex_match(line, match, heading)) continue;
        ++seen;
        EXPECT_TRUE(known.contains(match[1].str())) << match[1].str() << " is not classified";
    }
    // If the manual's markup changed, no line would match and the loop would check nothing; this
    // bound turns that into a failure.
    EXPECT_GT(seen, 20u);
}

TEST(ProgramSettings, NoVariableIsInBothClasses) {
    std::set<std::string> programs;
    // emplace reports false for a pattern already in the set, so this also catches one listed
    // twice among the programs.
    for (const auto& setting : program_settings()) EXPECT_TRUE(programs.emplace(setting.pattern).second) << setting.pattern;
    for (auto name : inert_settings()) EXPECT_FALSE(programs.contains(std::string(name))) << name;
}

TEST(ProgramSettings, KeysAreMatchedAsGitSpellsThem) {
    struct Case {
        const char* key;
        const char* pattern;  // nullptr: names no program
    };
    // Letter case does not matter in the section and variable names. A middle part may contain
    // dots, as "a.b" in filter.a.b.clean or a URL does, so it runs from the first dot to the last.
    // Two-part keys do not fall under a three-part pattern: filter.clean names no program, and
    // credential.helper has a pattern of its own.
    const Case cases[] = {
        {"core.fsmonitor", "core.fsmonitor"},
        {"CORE.FSMONITOR", "core.fsmonitor"},
        {"filter.a.b.clean", "filter.<driver>.clean"},
        {"filter.clean", nullptr},
        {"credential.https://x.example/.helper", "credential.<url>.*"},
        {"credential.helper", "credential.helper"},
        {"http.proxy", "http.proxy"},
        {"http.https://x/.sslverify", "http.<url>.*"},
        {"alias.lfs", "alias.*"},
        {"lfs.extension.e.smudge", "lfs.extension.<name>.<setting>"},
        {"gpg.x509.program", "gpg.<format>.program"},
        {"protocol.file.allow", "protocol.<name>.allow"},
        {"core.quotepath", nullptr},
        {"diff.x.xfuncname", nullptr},
    };
    for (const auto& c : cases) {
        const ProgramSetting* found = program_setting_for(c.key);
        // Both null cases become "none", since a std::string must not be built from a null pointer
        // and a failure then prints readable text.
        EXPECT_EQ(found ? std::string(found->pattern) : std::string("none"), c.pattern ? c.pattern : "none") << c.key;
    }
}

}  // namespace
}  // namespace quorvane::git
