/*
 * Checks how the text of a git run is turned into something a caller can act on. conflict_reply
 * puts "CONFLICT: " before a message when it or the other stream holds a marker of the chosen
 * rule, classify_failure sorts a text or a whole child into one FailureKind, and
 * last_meaningful_line picks the line that gives the reason. The tests are tables of git's own
 * wording, which the matching depends on.
 */
#include "git/failure.hpp"

#include <gtest/gtest.h>

namespace quorvane::git {
namespace {

// The marker set narrows what counts: "needs merge" is a conflict under any but not under merge or
// rebase, and "could not apply" counts for rebase but not for merge. Matching is case-sensitive,
// so "conflict in lower case" passes through unchanged.
TEST(ConflictMapping, PrefixesOnlyTheMarkersOfEachRule) {
    struct Case {
        std::string message;
        ConflictTexts markers;
        std::string expected;
    } cases[] = {
        {"CONFLICT (content): Merge conflict in a.txt", ConflictTexts::any,
         "CONFLICT: CONFLICT (content): Merge conflict in a.txt"},
        {"error: could not revert 1234... x", ConflictTexts::any, "CONFLICT: error: could not revert 1234... x"},
        {"a.txt: needs merge", ConflictTexts::any, "CONFLICT: a.txt: needs merge"},
        {"a.txt: needs merge", ConflictTexts::merge, "a.txt: needs merge"},
        {"a.txt: needs merge", ConflictTexts::rebase, "a.txt: needs merge"},
        {"error: could not apply 1234... x", ConflictTexts::rebase, "CONFLICT: error: could not apply 1234... x"},
        {"error: could not apply 1234... x", ConflictTexts::merge, "error: could not apply 1234... x"},
        {"Your local changes would be overwritten", ConflictTexts::any, "Your local changes would be overwritten"},
        {"conflict in lower case", ConflictTexts::any, "conflict in lower case"},
    };
    // The second argument, the text of the other stream, is empty here, so the message alone
    // decides.
    for (const auto& c : cases) EXPECT_EQ(conflict_reply(c.message, "", c.markers), c.expected) << c.message;
}

TEST(ConflictMapping, LooksAtTheStreamTheMessageWasNotTakenFrom) {
    // A pull prints its fetch on stderr and the conflict on stdout.
    EXPECT_EQ(conflict_reply("From ../remote\n * branch main -> FETCH_HEAD",
                             "CONFLICT (content): Merge conflict in a.txt"),
              "CONFLICT: From ../remote\n * branch main -> FETCH_HEAD\nCONFLICT (content): Merge conflict in a.txt");
    // Without a marker in either text the message comes back alone. The other stream is added only
    // when the conflict was found there, as above.
    EXPECT_EQ(conflict_reply("fatal: no remote", "Already up to date."), "fatal: no remote");
}

TEST(FailureKinds, GitTextsAreReadOnceIntoKinds) {
    // The wording varies within a kind: a missing user name and a refused password are both
    // authentication, and an unknown author, an unknown committer and an empty name are all
    // identity_unknown. A text that fits no kind, including an empty one, is other.
    const struct {
        const char* text;
        FailureKind kind;
    } cases[] = {
        {"CONFLICT (content): Merge conflict in a.txt", FailureKind::conflict},
        {"No local changes to save", FailureKind::nothing_to_stash},
        {"fatal: The current branch topic has no upstream branch.\nTo push the current branch and set the remote as "
         "upstream, use\n\n    git push --set-upstream origin topic",
         FailureKind::no_upstream},
        {"fatal: could not read Username for 'https://example.invalid': terminal prompts disabled",
         FailureKind::authentication},
        {"remote: Invalid username or password.\nfatal: Authentication failed for 'https://example.invalid/r.git/'",
         FailureKind::authentication},
        {"fatal: not a git repository (or any of the parent directories): .git", FailureKind::not_a_repository},
        {"Author identity unknown\n\n*** Please tell me who you are.\n\nRun\n\n  git config --global user.email "
         "\"you@example.com\"\n\nfatal: unable to auto-detect email address (got 'root@box.(none)')",
         FailureKind::identity_unknown},
        {"Committer identity unknown\n\nfatal: no email was given and auto-detection is disabled",
         FailureKind::identity_unknown},
        {"fatal: empty ident name (for <a@b>) not allowed", FailureKind::identity_unknown},
        {"error: pathspec 'x' did not match any file(s) known to git", FailureKind::other},
        {"", FailureKind::other},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_failure(c.text), c.kind) << c.text;

    // A stash push that found nothing says so on either stream, with exit code 0.
    GitChild quiet{0, true, "No local changes to save\n", ""};
    // The child was accepted with exit code 0, so the kind has to come from its text and not from
    // a failed exit.
    EXPECT_EQ(classify_failure(quiet), FailureKind::nothing_to_stash);
    // The fields are exit code, accepted, stdout and stderr, so this child has the same sentence
    // on stderr instead.
    GitChild on_err{0, true, "", "No local changes to save\n"};
    EXPECT_EQ(classify_failure(on_err), FailureKind::nothing_to_stash);
}

TEST(FailureLines, TheLastMeaningfulLineSaysWhyGitStopped) {
    // Reading from the end skips blank lines, lines of spaces alone and the "\r" of a "\r\n", so
    // "fatal: last" is found above three line ends. Progress, fetch output and hints before the
    // reason are left out. When nothing but hints remains, the whole text comes back, so the user
    // still sees something.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"remote: Enumerating objects: 4, done.\rremote: Counting objects: 100% (4/4), done.\nFrom ../upstream\n"
         "   1a2b3c4..5d6e7f8  main       -> origin/main\nhint: You have divergent branches and need to specify how to "
         "reconcile them.\nhint:   git config pull.rebase false  # merge\nfatal: Need to specify how to reconcile "
         "divergent branches.\n",
         "fatal: Need to specify how to reconcile divergent branches."},
        {"fatal: last\r\n\r\n  \n", "fatal: last"},
        {"hint: only advice\nhint: more", "hint: only advice\nhint: more"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(last_meaningful_line(c.text), c.line) << c.text;
}

}  // namespace
}  // namespace quorvane::git
