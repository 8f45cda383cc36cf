/*
 * Runs real git in temporary repositories to compare three ways of starting it: run_git and
 * run_git_alt return stdout or an error text, while run_git_capture hands back the exit code and
 * both streams. Aliases that start with "!" are run by a shell, which lets a case choose the
 * output and exit status it needs.
 */
#include "git/runner.hpp"

#include <gtest/gtest.h>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::ScopedEnv;
using testing::TempRepo;

TEST(RunGit, CleanStatusIsTheEmptyTextAndArgumentsArriveWhole) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    auto status = run_git(repo.path(), {"status", "--porcelain"});
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(status.value(), "");

    // One argument with spaces, quotes and a leading "-" reaches git as exactly one argument.
    auto echoed = run_git(repo.path(), {"-c", "alias.echoargs=!printf '[%s]'", "echoargs", "-a b \"c\"", "x"});
    ASSERT_TRUE(echoed) << echoed.error();
    EXPECT_EQ(echoed.value(), "[-a b \"c\"][x]");
}

TEST(RunGit, FailureMessagesPreferStderrThenStdoutThenTheFixedText) {
    TempRepo repo;
    struct Case {
        const char* script;
        const char* run_git_message;
        const char* alt_message;
    };
    // The first row has text on both streams and stderr wins. Messages are trimmed, and a stream
    // holding only whitespace counts as empty, so the last row falls through to the fixed text.
    const Case cases[] = {
        {"!echo 'bad thing' >&2; echo out; exit 1", "bad thing", "bad thing"},
        {"!echo '  only stdout  '; exit 1", "only stdout", "only stdout"},
        {"!printf '  \\n\\t'; printf ' \\n' >&2; exit 128", "git failer x y failed with exit code 128",
         "git failer x y failed"},
    };
    for (const auto& c : cases) {
        GitArgs args = {"-c", std::string("alias.failer=") + c.script, "failer", "x", "y"};
        auto plain = run_git(repo.path(), args);
        auto alt = run_git_alt(repo.path(), args);
        ASSERT_FALSE(plain);
        ASSERT_FALSE(alt);
        // For such a row the table's text serves only as a mark: the full message repeats the
        // script, so it is put together here. Only run_git adds the exit code.
        if (std::string(c.run_git_message).starts_with("git ")) {
            // The fixed text names the caller's arguments without -C and the -c options.
            EXPECT_EQ(plain.error(), "git -c alias.failer=" + std::string(c.script) + " failer x y failed with exit code 128");
            EXPECT_EQ(alt.error(), "git -c alias.failer=" + std::string(c.script) + " failer x y failed");
        } else {
            EXPECT_EQ(plain.error(), c.run_git_message) << c.script;
            EXPECT_EQ(alt.error(), c.alt_message) << c.script;
        }
    }
    // With -q, rev-parse fails silently in a repository without commits, so a plain git command
    // reaches the fixed text too.
    auto verify = run_git(repo.path(), {"rev-parse", "--verify", "-q", "HEAD"});
    ASSERT_FALSE(verify);
    EXPECT_EQ(verify.error(), "git rev-parse --verify -q HEAD failed with exit code 1");
}

TEST(RunGit, SuccessKeepsStdoutWholeAndIgnoresStderr) {
    TempRepo repo;
    auto out = run_git(repo.path(), {"-c", "alias.noisy=!printf '\\n\\nbody\\377\\n\\n'; echo warn >&2", "noisy"});
    ASSERT_TRUE(out) << out.error();
    // The byte 0xFF is not valid UTF-8 and becomes U+FFFD, while the surrounding newlines stay:
    // successful output is not trimmed as error texts are.
    EXPECT_EQ(out.value(), "\n\nbody\xEF\xBF\xBD\n\n");
}

TEST(RunGit, ChildGetsNoPromptNoTerminalEmptyInputAndUntranslatedMessages) {
    TempRepo repo;
    // A foreign locale in the parent, so that "C" in the child can only come from the runner's own
    // setting.
    ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    ScopedEnv language("LANGUAGE", "de");
    // Prints four variables, then whatever stdin holds, then whether /dev/tty opens. Inherited
    // input would show up just before "notty" or keep cat waiting.
    const char* probe =
        "!printf '%s|%s|%s|%s|' \"$LC_ALL\" \"$LANG\" \"$GIT_TERMINAL_PROMPT\" \"$GIT_LITERAL_PATHSPECS\"; "
        "cat; (exec 3</dev/tty) 2>/dev/null && printf tty || printf notty";
    auto plain = run_git(repo.path(), {"-c", std::string("alias.probe=") + probe, "probe"});
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain.value(), "C|C|0|1|notty");
    // The empty fourth field is the difference: of the three, only run_git sets
    // GIT_LITERAL_PATHSPECS.
    auto alt = run_git_alt(repo.path(), {"-c", std::string("alias.probe=") + probe, "probe"});
    ASSERT_TRUE(alt) << alt.error();
    EXPECT_EQ(alt.value(), "C|C|0||notty");
    auto capture = run_git_capture(repo.path(), {"-c", std::string("alias.probe=") + probe, "probe"});
    ASSERT_TRUE(capture) << capture.error();
    EXPECT_EQ(capture->out, "C|C|0||notty");
}

TEST(RunGit, MissingGitIsAStartFailure) {
    TempRepo repo;
    ScopedEnv no_path("PATH", "/nonexistent-folder");
    auto plain = run_git(repo.path(), {"status"});
    ASSERT_FALSE(plain);
    EXPECT_TRUE(plain.error().starts_with("Failed to execute git: ")) << plain.error();
    auto alt = run_git_alt(repo.path(), {"lfs", "locks"});
    EXPECT_TRUE(alt.error().starts_with("Failed to execute git: ")) << alt.error();
    // Capture reports a git that could not start as an error, with its own wording, although it
    // treats a non-zero exit as a result.
    auto capture = run_git_capture(repo.path(), {"status"});
    ASSERT_FALSE(capture);
    EXPECT_TRUE(capture.error().starts_with("Failed to run git: ")) << capture.error();
}

TEST(RunGitCapture, NonZeroExitIsAResultWithRawBytes) {
    TempRepo repo;
    auto out = run_git_capture(repo.path(), {"-c", "alias.raw=!printf 'a\\0\\377'; printf 'e' >&2; exit 128", "raw"});
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(out->exit_code, 128);
    // The length is given because the text holds a NUL. The 0xFF byte stays as it is here, where
    // run_git would replace it.
    EXPECT_EQ(out->out, std::string("a\0\xff", 3));
    EXPECT_EQ(out->err, "e");
}

}  // namespace
}  // namespace quorvane::git
