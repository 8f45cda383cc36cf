// Readers of git's listings: the field tables of stashes, tracking and tags, and
// the line readers of branches, submodules, Git LFS locks and .gitignore.
#include <gtest/gtest.h>

#include "git/branch.hpp"
#include "git/gitignore.hpp"
#include "git/lfs_json.hpp"
#include "git/remote.hpp"
#include "git/stash.hpp"
#include "git/submodule.hpp"
#include "git/tag.hpp"
#include "lib/record_json.hpp"

namespace quorvane::git {
namespace {

TEST(GitOpsParsers, StashListing) {
    using namespace std::string_literals;
    // Each %x00 makes git write a NUL between fields, a byte that cannot occur in a subject, so
    // "|" and ":" in messages need no escaping.
    EXPECT_EQ(stash_list_table.format_argument(), "--format=%gd%x00%H%x00%gs%x00%ci");
    // The s suffix keeps the NULs inside the string. In "\0002024" the octal escape ends after
    // three digits, so it is a NUL followed by 2024.
    auto entries = stash_list_table.parse(
        "stash@{0}\0aaa\0On main: fix: parser\0002024-01-01 12:00:00 +0000\r\n"
        "stash@{1}\0bbb\0WIP on feature/x: 1a2b3c4 Work\0002024-01-02 12:00:00 +0000\n"
        "stash@{2}\0ccc\0On main: a | b\0002024-01-03 12:00:00 +0000\n"
        "stash@{x}\0ddd\0custom subject\0d\n"
        "broken line\0only one\n"s);
    // Five lines go in and four entries come out: the last line has two of the four fields and is
    // dropped.
    ASSERT_EQ(entries.size(), 4u);
    // The subject is cut at its first ": " only, so "On main: fix: parser" keeps "fix: parser" as
    // its message; the "\r" before the newline does not reach the date.
    Json first = entries[0];
    EXPECT_EQ(first, Json::parse(R"({"index":0,"message":"fix: parser","branch":"main",)"
                                 R"("date":"2024-01-01 12:00:00 +0000","hash":"aaa"})"));
    EXPECT_EQ(entries[1].branch, "feature/x");
    EXPECT_EQ(entries[1].message, "1a2b3c4 Work");
    EXPECT_EQ(entries[2].message, "a | b");
    EXPECT_EQ(entries[2].date, "2024-01-03 12:00:00 +0000");
    // "stash@{x}" has no number, so the index falls back to 0 and the entry is kept; a subject in
    // neither of git's two forms becomes the message whole, with an empty branch.
    EXPECT_EQ(entries[3].index, 0u);
    EXPECT_EQ(entries[3].message, "custom subject");
    EXPECT_EQ(entries[3].branch, "");
}

TEST(GitOpsParsers, BranchRefsAndTracking) {
    // The remote's HEAD and the tag are left out of the result, and the second argument decides
    // which branch is current.
    auto branches = parse_branch_refs(
        "refs/heads/main\nrefs/heads/feature/a\nrefs/remotes/origin/HEAD\nrefs/remotes/origin/main\nrefs/tags/v1\n", "main");
    Json listed = branches;
    EXPECT_EQ(listed, Json::parse(R"([{"name":"main","is_remote":false,"is_current":true},
        {"name":"feature/a","is_remote":false,"is_current":false},
        {"name":"origin/main","is_remote":true,"is_current":false}])"));

    using namespace std::string_literals;
    EXPECT_EQ(branch_tracking_table.format_argument(),
              "--format=%(refname:short)%00%(upstream:short)%00%(upstream:track)");
    // The final record has an empty branch name and is dropped, so six records give five entries.
    auto tracking = parse_branch_tracking("main\0origin/main\0[ahead 2, behind 5]\n"s
                                          "solo\0\0\n"s
                                          "old\0origin/old\0[gone]\n"s
                                          "b\0origin/b\0[behind 3]\n"s
                                          "big\0origin/big\0[ahead 99999999999]\n"s
                                          "\0x\0y\n"s);
    ASSERT_EQ(tracking.size(), 5u);
    Json first = tracking[0];
    EXPECT_EQ(first, Json::parse(R"({"name":"main","upstream":"origin/main","ahead":2,"behind":5,"gone":false})"));
    EXPECT_FALSE(tracking[1].upstream);
    EXPECT_TRUE(tracking[2].gone);
    // A gone upstream has nothing to count against, so both counts stay 0.
    EXPECT_EQ(tracking[2].ahead + tracking[2].behind, 0u);
    EXPECT_EQ(tracking[3].behind, 3u);
    // 99999999999 does not fit in 32 bits; the count is given as 0, neither wrapped nor cut to a
    // maximum.
    EXPECT_EQ(tracking[4].ahead, 0u);

    EXPECT_EQ(parse_left_right_count("3\t4\n").ahead, 3u);
    EXPECT_EQ(parse_left_right_count("3\t4\n").behind, 4u);
    // With the second number missing, the first is not taken either.
    EXPECT_EQ(parse_left_right_count("3\n").ahead, 0u);
}

TEST(GitOpsParsers, TagListing) {
    using namespace std::string_literals;
    EXPECT_EQ(tag_list_table.format_argument(),
              "--format=%(refname:short)%00%(objectname:short)%00%(creatordate:iso)%00%(subject)");
    // Missing trailing fields are allowed here, unlike in the stash listing: "v1" with a name and
    // hash is kept with a null date and message, while "nobar" and the blank line are dropped.
    auto tags = tag_list_table.parse("v2\0abc\0002024-01-01 12:00:00 +0000\0Release | with | bars\nv1\0def\nnobar\n\n"s);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].message, "Release | with | bars");
    Json second = tags[1];
    EXPECT_EQ(second, Json::parse(R"({"name":"v1","hash":"def","date":null,"message":null})"));
}

TEST(GitOpsParsers, SubmoduleStatusAndConfig) {
    std::string c40(40, 'c');
    // The first character of each line carries the state: a space, "-", "+" or "U". The line of
    // spaces yields no entry.
    auto lines = parse_submodule_status(" " + c40 + " libs/core (heads/main)\n-" + c40 + " vendor/x\n+" + c40 +
                                        " outer/inner (v1)\nU" + c40 + " conf\n   \n");
    ASSERT_EQ(lines.size(), 4u);
    // The name "libs.core" itself contains a dot, so a key has to be split at its last dot to
    // separate the name from "path" or "url".
    auto config = parse_submodule_config(
        "submodule.libs.core.path=libs/core\nsubmodule.libs.core.url=../core.git\n"
        "submodule.x.path=vendor/x\nsubmodule.other.url=ignored\nnot-a-line\ncore.bare=false\n");
    // The status line knows only the path, so the configuration entry is found by its path,
    // libs/core, and supplies the name libs.core.
    Json first = describe_submodule(lines[0], config);
    EXPECT_EQ(first, Json({{"name", "libs.core"}, {"path", "libs/core"}, {"url", "../core.git"},
                           {"status", "initialized"}, {"current_commit", c40}, {"expected_commit", c40},
                           {"is_dirty", false}}));
    Submodule uninit = describe_submodule(lines[1], config);
    EXPECT_EQ(uninit.status, "uninitialized");
    EXPECT_FALSE(uninit.current_commit);
    EXPECT_EQ(uninit.url, "");  // an entry without a url line of its own has none
    Submodule nested = describe_submodule(lines[2], config);
    // No configuration entry has this path, so the path serves as the name. For "+" git prints the
    // commit checked out, not the one the index records, so the expected commit stays unset.
    EXPECT_EQ(nested.status, "modified");
    EXPECT_EQ(nested.name, "outer/inner");
    EXPECT_FALSE(nested.expected_commit);
    EXPECT_EQ(describe_submodule(lines[3], config).status, "conflict");
}

TEST(GitOpsParsers, LfsLocks) {
    auto locks = parse_lfs_lock_list(
        R"([{"id":"1","path":"a.bin","owner":{"name":"Alice"},"locked_at":"2024-01-01T00:00:00Z","extra":1},
            {"id":"2","path":"b.bin","owner":{"name":"alice"}},
            {"id":"3","path":"c.bin","owner":null}])",
        "Alice");
    ASSERT_EQ(locks.size(), 3u);
    // Ownership is an exact comparison with the given user name, so "alice" is not "Alice"; the
    // unknown "extra" field is passed over.
    EXPECT_TRUE(locks[0].is_mine);
    EXPECT_FALSE(locks[1].is_mine);
    EXPECT_FALSE(locks[1].locked_at);
    EXPECT_FALSE(locks[2].owner);
    // An empty owner name does not match an empty user name, so an unknown user owns no locks.
    EXPECT_FALSE(parse_lfs_lock_list(R"([{"id":"1","path":"a","owner":{"name":""}}])", "")[0].is_mine);

    // In order: no id, an id that is not a string, a repeated key, a repeated key inside owner, an
    // object in place of the array, and text after the array. Each must throw instead of giving a
    // partial list.
    for (const char* bad : {R"([{"path":"a"}])", R"([{"id":1,"path":"a"}])", R"([{"id":"1","path":"a","id":"2"}])",
                            R"([{"id":"1","path":"a","owner":{"name":"x","name":"y"}}])", R"({"id":"1"})", "[] x"})
        EXPECT_THROW(parse_lfs_lock_list(bad, "x"), std::invalid_argument) << bad;

    // No user name is passed here: the list a lock stands in, ours or theirs, decides is_mine.
    auto verified = parse_verified_lfs_locks(
        R"({"ours":[{"id":"1","path":"a","owner":{"name":"alice"}}],"theirs":[{"id":"2","path":"b","owner":{"name":"bob"}}]})");
    ASSERT_EQ(verified.size(), 2u);
    EXPECT_TRUE(verified[0].is_mine);
    EXPECT_FALSE(verified[1].is_mine);
}

TEST(GitOpsParsers, GitignoreAppend) {
    struct Case {
        std::string old_text;
        std::string pattern;
        // The whole new text of the file, or nullopt when the pattern is already there.
        // Surrounding blanks are ignored in that comparison, yet a new pattern is written with its
        // own. An unterminated last line first gets a newline, and existing CRLF endings and bytes
        // that are not UTF-8 stay unchanged.
        std::optional<std::string> expected;
    } cases[] = {
        {"", "build/", "build/\n"},
        {"a\r\nb\r\nlast", "*.log", "a\r\nb\r\nlast\n*.log\n"},
        {"a\n", "  *.tmp  ", "a\n  *.tmp  \n"},
        {"x\n  *.log \r\n", "*.log", std::nullopt},
        {"x\n*.log\r\n", " *.log", std::nullopt},
        {"\xff\xfe binary\n", "dist", "\xff\xfe binary\ndist\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(gitignore_with_pattern(c.old_text, c.pattern), c.expected) << c.pattern;
    // A line break in a pattern would add more than one line to the file, and a lone "\r" counts
    // as one.
    EXPECT_FALSE(is_single_line_pattern("a\nb"));
    EXPECT_FALSE(is_single_line_pattern("a\r"));
    EXPECT_TRUE(is_single_line_pattern("*.log"));
}

}  // namespace
}  // namespace quorvane::git
