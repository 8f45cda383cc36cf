// Tags against a local bare remote.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// These tests run tag and branch commands through the dispatcher and check each result against
// what git reports for a temporary repository. The first test is one long sequence: the tags it
// creates at the start are later listed, pushed, deleted and restored, so a step moved or dropped
// breaks those after it. The second feeds reserved names, padded with blanks and line ends, to
// three commands and then checks that the set of refs is unchanged.
TEST(GitOpsTags, CreatesListsPushesAndDeletes) {
    TempRepo repo;
    std::string first = repo.commit_file("a.txt", "a\n", "first");
    // The branch is made between the two commits, so "side" resolves to the first one while HEAD
    // moves on to the second. That tells a tag placed by commitHash from one placed by default.
    repo.branch("side");
    std::string second = repo.commit_file("a.txt", "b\n", "second");
    auto with = [&](Json extra) {
        Json args{{"path", repo.path()}};
        args.update(extra);
        return args;
    };

    call_ok("create_tag", with({{"tagName", "  v1.0  "}, {"commitHash", "side"}}));
    EXPECT_EQ(repo.rev("v1.0"), first);
    call_ok("create_tag", with({{"tagName", "v1.10"}, {"message", "  Release | one | two  "}}));
    // An annotated tag is an object of its own, so its plain revision is not the commit's id;
    // ^{commit} follows it to the commit.
    EXPECT_EQ(repo.rev("v1.10^{commit}"), second);
    // Leading blanks survive and trailing ones go. The last newline is the one git prints after
    // each formatted entry.
    EXPECT_EQ(repo.git({"tag", "-l", "--format=%(contents)", "v1.10"}), "  Release | one | two\n\n");
    call_ok("create_tag", with({{"tagName", "v1.2"}, {"message", "   "}}));  // blank: lightweight
    EXPECT_EQ(repo.git({"cat-file", "-t", "v1.2"}), "commit\n");

    Json tags = call_ok("list_tags", with(Json::object()));
    ASSERT_EQ(tags.size(), 3u);
    // Plain descending text order would put v1.2 ahead of v1.10.
    EXPECT_EQ(tags[0]["name"], "v1.10");
    // The bars in the message must not be taken for field separators when the list is parsed.
    EXPECT_EQ(tags[0]["message"], "  Release | one | two");
    EXPECT_EQ(tags[1]["name"], "v1.2");
    EXPECT_EQ(tags[2]["name"], "v1.0");

    {
        RecordingGit recorder;
        EXPECT_EQ(call_error("create_tag", with({{"tagName", "-v"}})), "Invalid tag name: '-v'");
        // No git run is recorded: a name that reads as an option is refused before git could see
        // it.
        EXPECT_TRUE(recorder.calls().empty());
    }
    EXPECT_EQ(call_error("create_tag", with({{"tagName", " "}})), "Tag name cannot be empty");
    EXPECT_EQ(call_error("create_tag", with({{"tagName", "bad..tag"}})), "Invalid tag name: 'bad..tag'");
    EXPECT_EQ(call_error("create_tag", with({{"tagName", "v1.0"}})), "Tag 'v1.0' already exists");
    // A blank revision is an error, whereas leaving commitHash out, as for v1.10 above, tags HEAD.
    EXPECT_EQ(call_error("create_tag", with({{"tagName", "v9"}, {"commitHash", " "}})), "Invalid revision ''");

    // Without a remote the local deletion stands and the message says so.
    std::string failure = call_error("delete_tag", with({{"tagName", "v1.2"}, {"deleteRemote", true}}));
    EXPECT_EQ(failure.rfind("Local tag deleted, but removing it from the remote failed: ", 0), 0u) << failure;
    EXPECT_NE(repo.try_git({"rev-parse", "--verify", "-q", "refs/tags/v1.2"}).exit_code, 0);

    std::string remote = repo.make_bare_remote("origin");
    TempRepo bare = TempRepo::at(remote);
    call_ok("push_tag", with({{"tagName", " v1.0 "}}));
    call_ok("push_tag", with({{"tagName", "v1.10"}, {"remote", "origin"}}));
    EXPECT_EQ(bare.git({"tag", "-l"}), "v1.0\nv1.10\n");
    EXPECT_EQ(call_error("push_tag", with({{"tagName", "v1.0"}, {"remote", "-o"}})), "Invalid revision '-o'");
    // Deleting returns the id the ref held. For a lightweight tag that is the commit itself.
    EXPECT_EQ(call_ok("delete_tag", with({{"tagName", "v1.0"}, {"deleteRemote", true}})), first);
    // An annotated tag's own object comes back, with its message, and never over a tag made meanwhile.
    const std::string annotated = repo.rev("refs/tags/v1.10");
    EXPECT_EQ(call_ok("delete_tag", with({{"tagName", "v1.10"}, {"deleteRemote", false}})), annotated);
    // The previous deletion took v1.0 off the remote as well; this one was local only, so v1.10 is
    // still there.
    EXPECT_EQ(bare.git({"tag", "-l"}), "v1.10\n");
    EXPECT_EQ(call_ok("list_tags", with(Json::object())), Json::array());
    // No local ref names the tag object now, but git keeps unreferenced objects until they are
    // pruned, so its id is enough to bring the tag back.
    call_ok("restore_tag", with({{"tagName", "v1.10"}, {"object", annotated}}));
    EXPECT_EQ(repo.git({"tag", "-l", "--format=%(contents)", "v1.10"}), "  Release | one | two\n\n");
    EXPECT_FALSE(call("restore_tag", with({{"tagName", "v1.10"}, {"object", first}})).ok);
    EXPECT_EQ(repo.rev("refs/tags/v1.10"), annotated);
    EXPECT_EQ(call_error("restore_tag", with({{"tagName", "v2"}, {"object", "--all"}})), "Invalid revision '--all'");
}

TEST(GitOpsTags, HeadIsNeverATagOrBranchName) {
    // A tag or branch named HEAD (or "@", git's short name for it) would make
    // "HEAD" ambiguous in every later git command.
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "first");
    Json at{{"path", repo.path()}};
    auto with = [&](Json extra) {
        Json args = at;
        args.update(extra);
        return args;
    };
    for (const char* name : {"HEAD", "HEAD\r", " HEAD ", "@", "\t@\n"}) {
        // The error quotes the name after trimming, so "\t@\n" is reported as '@' and "HEAD\r" as
        // 'HEAD'.
        std::string trimmed = std::string(name).find('@') != std::string::npos ? "@" : "HEAD";
        EXPECT_EQ(call_error("create_tag", with({{"tagName", name}})), "Invalid tag name: '" + trimmed + "'") << name;
        EXPECT_EQ(call_error("create_branch", with({{"branchName", name}, {"checkout", false}})),
                  "Invalid branch name: '" + trimmed + "'")
            << name;
        EXPECT_EQ(call_error("rename_branch", with({{"oldName", "main"}, {"newName", name}})),
                  "Invalid branch name: '" + trimmed + "'")
            << name;
    }
    // A single ref left means that no tag or branch was created and that main was not renamed.
    EXPECT_EQ(repo.git({"for-each-ref", "--format=%(refname)"}), "refs/heads/main\n");
    EXPECT_EQ(repo.git({"rev-parse", "--abbrev-ref", "HEAD"}), "main\n");
}

}  // namespace
}  // namespace quorvane::testing
