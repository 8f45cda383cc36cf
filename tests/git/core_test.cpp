// The one git core: what each option of a run changes.
#include "git/core.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

// The value of one variable in the environment git gives its aliases, or "-" when unset.
std::string env_of(const GitChild& child, const std::string& name) {
    // The newline put in front lets the first variable match too, and the newline in the key stops
    // a longer name from matching: LC_ALL is not found inside MY_LC_ALL=x. Without a final
    // newline, end is npos and substr stops at the end of the text.
    std::string text = child.text();
    std::string key = "\n" + name + "=";
    text.insert(0, "\n");
    auto at = text.find(key);
    if (at == std::string::npos) return "-";
    auto end = text.find('\n', at + key.size());
    return text.substr(at + key.size(), end - at - key.size());
}

TEST(GitCore, OptionsDecideTheEnvironmentAndTheCommandLine) {
    TempRepo repo;
    // Git runs an alias that starts with "!" as a shell command, so env prints the environment the
    // git child was given.
    const GitArgs show_env{"-c", "alias.showenv=!env", "showenv"};
    struct Case {
        const char* what;
        GitRunOptions options;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    GitRunOptions glob;
    glob.pathspecs = Pathspecs::glob;
    GitRunOptions editorless;
    editorless.no_editor = true;
    GitRunOptions translated;
    translated.untranslated = false;
    const Case cases[] = {
        {"defaults", {}, {{"LC_ALL", "C"}, {"GIT_TERMINAL_PROMPT", "0"}, {"GIT_LITERAL_PATHSPECS", "1"}, {"GIT_EDITOR", "-"}, {"GIT_FLUSH", "0"}}},
        {"glob pathspecs", glob, {{"GIT_LITERAL_PATHSPECS", "-"}, {"GIT_TERMINAL_PROMPT", "0"}}},
        {"no editor", editorless,
         {{"GIT_EDITOR", "true"}, {"GIT_SEQUENCE_EDITOR", "true"}, {"GIT_MERGE_AUTOEDIT", "no"}}},
        {"user's language", translated, {{"GIT_TERMINAL_PROMPT", "0"}}},
    };
    // Set before the children start, to a value other than "C": the default run must replace it,
    // and the run with untranslated off must let it through, which is read after the loop.
    testing::ScopedEnv locale("LC_ALL", "xx_XX.UTF-8");
    for (const auto& c : cases) {
        auto child = run_git_child(repo.path(), show_env, c.options);
        ASSERT_TRUE(child) << c.what << ": " << child.error();
        ASSERT_TRUE(child->accepted) << c.what << ": " << child->message("");
        for (const auto& [name, value] : c.expected) EXPECT_EQ(env_of(child.value(), name), value) << c.what << " " << name;
    }
    auto translated_child = run_git_child(repo.path(), show_env, translated);
    EXPECT_EQ(env_of(translated_child.value(), "LC_ALL"), "xx_XX.UTF-8");

    // The fixed -c options come first unless a caller leaves them out.
    GitArgs read_option{"config", "core.quotepath"};
    // With config_args off the same read prints nothing, so "false" comes from the fixed arguments
    // and not from the repository.
    EXPECT_EQ(run_git_child(repo.path(), read_option)->text(), "false\n");
    GitRunOptions bare;
    bare.config_args = false;
    EXPECT_EQ(run_git_child(repo.path(), read_option, bare)->text(), "");
}

TEST(GitCore, InputExitCodesStreamingAndStartFailures) {
    TempRepo repo;
    GitRunOptions fed;
    fed.stdin_data = "hello\n";
    auto hashed = run_git_child(repo.path(), {"hash-object", "--stdin"}, fed);
    // The id is the SHA-1 of "blob 6", a NUL byte and the six bytes of "hello\n", so a byte lost
    // or added on the way to stdin would change it.
    EXPECT_EQ(hashed->text(), "ce013625030ba8dba906f756967f9e9ca394464a\n");
    EXPECT_EQ(run_git_child(repo.path(), {"hash-object", "--stdin"})->text(),
              "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391\n");  // empty input

    const GitArgs exit_one{"-c", "alias.one=!echo said; echo why >&2; exit 1", "one"};
    // An exit code outside the accepted set still gives a child, with accepted false. The message
    // comes from stderr and other_stream() from stdout, both without their last newline.
    auto refused = run_git_child(repo.path(), exit_one);
    EXPECT_FALSE(refused->accepted);
    EXPECT_EQ(refused->exit_code, 1);
    EXPECT_EQ(refused->message("fallback"), "why");
    EXPECT_EQ(refused->other_stream(), "said");
    GitRunOptions one_is_fine;
    one_is_fine.accepted_exit_codes = {0, 1};
    EXPECT_TRUE(run_git_child(repo.path(), exit_one, one_is_fine)->accepted);

    std::string streamed;
    GitRunOptions streaming;
    streaming.on_stdout = [&](std::string_view chunk) { streamed.append(chunk); };
    auto child = run_git_child(repo.path(), {"-c", "alias.big=!seq 1 100000", "big"}, streaming);
    EXPECT_TRUE(child->out.empty());
    // Digits and newlines add up to 9*2 + 90*3 + 900*4 + 9000*5 + 90000*6 + 7 = 588895 bytes, so a
    // lost or repeated chunk shows.
    EXPECT_EQ(streamed.size(), 588895u);

    // A log comes through the pipe in full buffers, not in a write per commit.
    std::string commits;
    // The single digit keeps each message at the 9 bytes that "data 9" announces, as in "change 7"
    // and its newline. A commit without a from line continues the branch, which makes one chain of
    // 400.
    for (int i = 1; i <= 400; ++i)
        commits += "commit refs/heads/long\ncommitter A <a@example.com> " + std::to_string(1600000000 + i) +
                   " +0000\ndata 9\nchange " + std::to_string(i % 10) + "\n\n";
    GitRunOptions imported;
    imported.stdin_data = commits;
    ASSERT_TRUE(run_git_child(repo.path(), {"fast-import", "--quiet"}, imported)->accepted);
    int chunks = 0;
    std::string log;
    GitRunOptions counted;
    counted.on_stdout = [&](std::string_view chunk) {
        ++chunks;
        log.append(chunk);
    };
    ASSERT_TRUE(run_git_child(repo.path(), {"log", "--format=%H %s", "long"}, counted)->accepted);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 400);
    // A line is 40 + 1 + 8 + 1 = 50 bytes, 20000 in all, while a write per commit could arrive as
    // up to 400 chunks.
    EXPECT_LT(chunks, 40);

    // The explicit length keeps the bytes after the NUL, which a process argument cannot carry.
    // This failure is an error without a child, unlike a refused exit code.
    auto broken = run_git_child(repo.path(), {std::string("st\0atus", 7)});
    EXPECT_FALSE(broken);
    EXPECT_FALSE(broken.error().empty());
}

TEST(GitCore, AFailureShowsOnlyTheLastStateOfALineGitRewroteInPlace) {
    struct Case {
        std::string err;
        std::string message;
    };
    const Case cases[] = {
        {"Rebasing (1/3)\rRebasing (2/3)\rerror: could not apply abc... two\n", "error: could not apply abc... two"},
        {"Counting: 50%\rCounting: 100%, done.\r\nfatal: refused\n", "Counting: 100%, done.\nfatal: refused"},
        {"first\r\nsecond\r\n", "first\nsecond"},
        {"no carriage return\n", "no carriage return"},
    };
    for (const auto& c : cases) {
        // With only err filled in, the message is err cleaned up: what follows the last "\r" of a
        // line stays, but "\r\n" counts as a line end.
        GitChild child;
        child.err = c.err;
        EXPECT_EQ(child.message("fallback"), c.message) << c.err;
    }
}

}  // namespace
}  // namespace quorvane::git
