/*
 * Checks the tests that input has to pass around git commands: whether a folder is a repository,
 * and whether a revision, branch name, ref or path is acceptable. Tests that need a repository
 * create a temporary one, while revision and path rules run on plain strings from tables. Refusals
 * are mostly compared by their full message, so changing a wording in the checks means changing it
 * here too.
 */
#include "git/checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

TEST(IsGitRepository, NeedsADotGitEntryInTheFolderItself) {
    TempRepo repo;
    repo.commit_file("sub/a.txt", "a\n", "first");
    EXPECT_TRUE(is_git_repository(repo.path()));
    // The folder lies inside a working tree, but parent folders are not searched.
    EXPECT_FALSE(is_git_repository(repo.path() + "/sub"));
    // A bare repository keeps its data directly in its folder and has no .git entry, so it is
    // refused as well.
    TempRepo bare("bare", true, true);
    EXPECT_FALSE(is_git_repository(bare.path()));
    auto worktree = testing::make_temp_dir("wt") / "linked";
    repo.git({"worktree", "add", "-q", worktree.string()});
    // In a linked worktree .git is a file pointing to the main repository, so the check must not
    // insist on a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(worktree / ".git"));
    EXPECT_TRUE(is_git_repository(worktree.string()));

    auto root = resolve_repo_root(repo.path() + "/");
    ASSERT_TRUE(root);
    // The root comes back exactly as given, trailing slash included.
    EXPECT_EQ(root.value(), repo.path() + "/");
    EXPECT_EQ(resolve_repo_root(repo.path() + "/sub").error(), "Not a valid git repository");
}

TEST(ValidateRevision, RefusesEmptyLeadingDashAndLineBreaksWithEscapedText) {
    struct Case {
        // A std::string and not a C string, so that one row can hold a NUL in the middle.
        std::string value;
        const char* message;  // nullptr = accepted
    };
    const Case cases[] = {
        {"", "Invalid revision ''"},
        {"-n", "Invalid revision '-n'"},
        {"--upload-pack=touch x", "Invalid revision '--upload-pack=touch x'"},
        {"main\nx", "Invalid revision 'main\\nx'"},
        {"a\rb", "Invalid revision 'a\\rb'"},
        {std::string("a\0b", 3), "Invalid revision 'a\\u{0}b'"},
        {"-\xC3\xBC" "ber", "Invalid revision '-\\u{fc}ber'"},
        {"-'\"\\\t\x7f", "Invalid revision '-\\'\\\"\\\\\\t\\u{7f}'"},
        {"HEAD~2", nullptr},
        {"main..topic", nullptr},
        {"a b", nullptr},
        {"\xC3\xBC" "ber", nullptr},
        {"ext::sh -c touch% x", nullptr},
    };
    for (const auto& c : cases) {
        auto result = validate_revision(c.value);
        if (c.message) EXPECT_EQ(result.error(), c.message) << c.value;
        else EXPECT_TRUE(result) << c.value;
    }
}

TEST(ValidateBranchName, TrimsThenAsksGit) {
    TempRepo repo;
    EXPECT_EQ(validate_branch_name(repo.path(), "   ").error(), "Branch name cannot be empty");
    // The message quotes the trimmed name, not the text as it was passed in.
    EXPECT_EQ(validate_branch_name(repo.path(), "  -x  ").error(), "Invalid branch name: '-x'");
    EXPECT_TRUE(validate_branch_name(repo.path(), "  feature/a  "));
    EXPECT_EQ(validate_branch_name(repo.path(), "a..b").error(), "Invalid branch name: 'a..b'");
    EXPECT_EQ(validate_branch_name(repo.path(), "a b").error(), "Invalid branch name: 'a b'");
}

TEST(RefExists, FullRefsOnly) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    repo.tag("v1");
    EXPECT_TRUE(ref_exists(repo.path(), "refs/heads/main"));
    EXPECT_TRUE(ref_exists(repo.path(), "refs/tags/v1"));
    // Git itself would resolve the short name v1 to the tag, but this check wants the full ref.
    EXPECT_FALSE(ref_exists(repo.path(), "v1"));
    EXPECT_FALSE(ref_exists(repo.path(), "refs/heads/missing"));
}

TEST(GuardRepoRelativePath, FirstOffendingRuleDecides) {
    constexpr const char* absolute = "Only repository-relative paths are allowed";
    constexpr const char* traversal = "Path traversal ('..') is not allowed";
    constexpr const char* dot_git = "Reading .git internals is not allowed";
    struct Case {
        const char* path;
        const char* message;
    };
    // Parts are judged from left to right: ".git/../a" fails for .git, while "a/../.git" fails for
    // the "..". A drive is one letter and a colon, so "1:x" and "ab:c" pass. The .git comparison
    // ignores case but takes the whole part, so ".gitignore" passes.
    const Case cases[] = {
        {"src/main.c", nullptr}, {"src\\main.c", nullptr}, {"./a", nullptr}, {"a//b/", nullptr},
        {".gitignore", nullptr}, {"1:x", nullptr}, {"ab:c", nullptr}, {"", nullptr}, {"a..b", nullptr},
        {".git.", nullptr}, {".git ", nullptr}, {"-rf", nullptr},
        {"/etc/x", absolute}, {"\\x", absolute}, {"\\\\server\\share\\x", absolute}, {"C:\\x", absolute},
        {"c:/x", absolute}, {"C:x", absolute}, {"C:", absolute},
        {"a/../b", traversal}, {"..", traversal}, {"../", traversal}, {"a\\..\\b", traversal},
        {".git/config", dot_git}, {"sub/.GIT/HEAD", dot_git}, {".Git", dot_git},
        {".git/../a", dot_git}, {"a/../.git", traversal},
    };
    // Where the host's file names may hold "\" and ":", only the rows of the Windows rules change.
    const std::set<std::string> windows_only = {"\\x", "\\\\server\\share\\x", "C:\\x", "c:/x", "C:x", "C:", "a\\..\\b"};
    for (auto style : {platform::PathStyle::windows, platform::PathStyle::posix}) {
        // Tested apart from the table, whose C strings would end at the NUL.
        EXPECT_EQ(guard_repo_relative_path(std::string("a\0b", 3), style).error(), "Paths cannot contain NUL characters");
        for (const auto& c : cases) {
            auto result = guard_repo_relative_path(c.path, style);
            // A row is refused under Windows rules whenever it has a message. Under POSIX rules
            // the listed rows turn into ordinary names: "C:\x" is refused in the first round and
            // accepted in the second.
            bool refused = c.message && (style == platform::PathStyle::windows || !windows_only.contains(c.path));
            if (refused) EXPECT_EQ(result.error(), c.message) << c.path;
            else EXPECT_TRUE(result) << c.path;
        }
    }
    // The path breaks two rules, and being absolute is reported before the traversal.
    EXPECT_EQ(guard_repo_relative_path("\\..\\x", platform::PathStyle::windows).error(), absolute);
    // Here "a\b" is a single name and the refusal comes from the ".." after it. Likewise "c:x"
    // below is a plain folder name, so the .git part decides.
    EXPECT_EQ(guard_repo_relative_path("a\\b/../c", platform::PathStyle::posix).error(), traversal);
    EXPECT_EQ(guard_repo_relative_path("c:x/.git/config", platform::PathStyle::posix).error(), dot_git);
    // Ties this test to a POSIX host; it fails where the host's own style is Windows.
    EXPECT_EQ(platform::host_path_style(), platform::PathStyle::posix);
}

}  // namespace
}  // namespace quorvane::git
