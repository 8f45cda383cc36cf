/*
 * Checks the commands that list commits and label branch heads, running them against real git
 * repositories in temporary folders. Commits made through TempRepo return their ids, and the tests
 * compare the JSON replies with those ids. Three tests start from the same merge-shaped history,
 * whose ids come back in a fixed order. RecordingGit is used where the git command line itself
 * matters, and the line parsers are also called directly with NUL-separated input.
 */
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "git/log.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

// main: root -> second -> merge(topic); topic: side. Returns {root, second, side, merge}.
std::vector<std::string> small_history(const TempRepo& repo) {
    // Callers index the result: 0 root, 1 second, 2 side, 3 merge. The topic branch starts at
    // root, not at second, so main and topic have diverged and the merge has two parents, second
    // first because main is checked out when it is made.
    std::string root = repo.commit_file("a.txt", "a\n", "root");
    std::string second = repo.commit_file("a.txt", "a\nb\n", "second | with pipe");
    repo.branch("topic", root);
    repo.checkout("topic");
    std::string side = repo.commit_file("t.txt", "t\n", "side");
    repo.checkout("main");
    std::string merge = repo.merge("topic", "Merge topic");
    return {root, second, side, merge};
}

TEST(GetCommits, PageOfEveryReferenceWithWholeFields) {
    TempRepo repo;
    auto ids = small_history(repo);
    // An author whose name holds "|" must not shift the later fields.
    repo.git({"-c", "user.name=A | B", "commit", "-q", "--allow-empty", "-m", "odd author",
              "--author=A | B <a|b@example.com>"});
    auto commits = call_ok("get_commits", {{"path", repo.path()}});
    ASSERT_EQ(commits.size(), 5u);
    EXPECT_EQ(commits[0]["author"], "A | B");
    EXPECT_EQ(commits[0]["author_email"], "a|b@example.com");
    EXPECT_EQ(commits[0]["message"], "odd author");
    const Json* merge = nullptr;
    // Older commits are looked up by id, so this loop does not depend on their position in the
    // list; the pointer stays valid only as long as the reply held in commits.
    for (const auto& c : commits) {
        if (c["hash"] == ids[3]) merge = &c;
        if (c["hash"] == ids[1]) {
            EXPECT_EQ(c["message"], "second | with pipe");
        }
        if (c["hash"] == ids[0]) {
            EXPECT_EQ(c["parents"], Json::array());
        }
    }
    ASSERT_TRUE(merge);
    EXPECT_EQ((*merge)["parents"], (Json{ids[1], ids[2]}));
    // Only the length is compared, 25 characters, because the commit time varies from run to run.
    EXPECT_EQ((*merge)["date"].get<std::string>().size(), std::string("2024-01-01T12:00:00+00:00").size());
    EXPECT_EQ((*merge)["short_hash"], ids[3].substr(0, 7));
    EXPECT_EQ((*merge)["hash"].get<std::string>().size(), 40u);

    EXPECT_EQ(call_ok("get_commits", {{"path", repo.path()}, {"limit", 0}}), Json::array());
    // Skip 1 drops the newest commit, so the page holds entries 1 and 2 of the full list.
    auto paged = call_ok("get_commits", {{"path", repo.path()}, {"limit", 2}, {"skip", 1}});
    ASSERT_EQ(paged.size(), 2u);
    EXPECT_EQ(paged[0], commits[1]);
    // Naming topic gives the same list as a null branch: the argument is accepted but does not
    // narrow the history.
    EXPECT_EQ(call_ok("get_commits", {{"path", repo.path()}, {"branch", "topic"}}),
              call_ok("get_commits", {{"path", repo.path()}, {"branch", nullptr}}));
    EXPECT_TRUE(call_error("get_commits", {{"path", repo.path()}, {"limit", -1}}).find("out of range") !=
                std::string::npos);
}

TEST(GetCommits, DefaultPageIsOneHundredWithoutASkipArgument) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "one");
    RecordingGit git;
    call_ok("get_commits", {{"path", repo.path()}});
    call_ok("get_commits", {{"path", repo.path()}, {"skip", 0}});
    auto calls = git.calls();
    ASSERT_EQ(calls.size(), 2u);
    // An explicit skip of 0 must build the same command line as no skip at all, so neither form
    // passes the option to git.
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_NE(calls[0].find(" log -100 --format="), std::string::npos) << calls[0];
    EXPECT_EQ(calls[0].find("--skip"), std::string::npos);
}

TEST(GetCommitsForGraph, TopologicalPageWithParentsAndAuthors) {
    TempRepo repo;
    auto ids = small_history(repo);
    repo.git({"commit", "-q", "--allow-empty", "-m", "no mail", "--author=Nomail <>"});
    auto reply = call_ok("get_commits_for_graph", {{"path", repo.path()}});
    ASSERT_EQ(reply.size(), 2u);
    // The reply is a pair: the commits, then a second array that is empty here and stays present
    // even when the page has no commits.
    EXPECT_EQ(reply[1], Json::array());
    const auto& commits = reply[0];
    ASSERT_EQ(commits.size(), 5u);
    EXPECT_EQ(commits[0]["commit"]["author"]["email"], "");
    EXPECT_EQ(commits[0]["commit"]["author"]["name"], "Nomail");
    EXPECT_EQ(commits[1]["sha"], ids[3]);
    // Parents are objects holding a sha, not plain strings as in get_commits, and keep git's
    // order: the branch merged into comes first.
    EXPECT_EQ(commits[1]["parents"], (Json{{{"sha", ids[1]}}, {{"sha", ids[2]}}}));
    EXPECT_EQ(commits[1]["commit"]["message"], "Merge topic");
    // Second and side both descend from root, so a topological order has to put root last.
    EXPECT_EQ(commits[4]["sha"], ids[0]);
    EXPECT_EQ(commits[4]["parents"], Json::array());
    // Key order in the serialized object matters too: sorted by name, "commit" would come before
    // "sha".
    EXPECT_EQ(commits[4].dump().find("{\"sha\":"), 0u);

    EXPECT_EQ(call_ok("get_commits_for_graph", {{"path", repo.path()}, {"limit", 0}}), (Json{Json::array(), Json::array()}));
    // Skipping past the end gives an empty page, not an error.
    EXPECT_EQ(call_ok("get_commits_for_graph", {{"path", repo.path()}, {"skip", 99}}), (Json{Json::array(), Json::array()}));
    auto page = call_ok("get_commits_for_graph", {{"path", repo.path()}, {"limit", 2}, {"skip", 1}});
    ASSERT_EQ(page[0].size(), 2u);
    EXPECT_EQ(page[0][0], commits[1]);
    EXPECT_NE(call_error("get_commits_for_graph", {{"path", repo.path()}, {"limit", 1.5}}).find("`limit`"),
              std::string::npos);
}

TEST(GetHistoryIds, TheIdsOfTheSamePageInOrder) {
    TempRepo repo;
    small_history(repo);
    repo.git({"commit", "-q", "--allow-empty", "-m", "top"});
    auto graph = call_ok("get_commits_for_graph", {{"path", repo.path()}})[0];
    // The graph has five commits here. Limit 2 from 1 expects entries 1 and 2; limit 9 from 4 is
    // cut at the end and expects entry 4 alone; limit 4 from 7 starts beyond the end and expects
    // nothing.
    for (auto [limit, skip] : {std::pair{5, 0}, {2, 1}, {3, 2}, {9, 4}, {0, 0}, {4, 7}}) {
        Json expected = Json::array();
        for (int i = skip; i < std::min<int>(skip + limit, static_cast<int>(graph.size())); ++i) expected.push_back(graph[i]["sha"]);
        EXPECT_EQ(call_ok("get_history_ids", {{"path", repo.path()}, {"limit", limit}, {"skip", skip}}), expected)
            << limit << " from " << skip;
    }
    // Unlike get_commits, this command has no default limit: leaving it out is an error that names
    // the argument.
    EXPECT_NE(call_error("get_history_ids", {{"path", repo.path()}, {"skip", 0}}).find("limit"), std::string::npos)
        << call_error("get_history_ids", {{"path", repo.path()}, {"skip", 0}});
}

TEST(GetCommitsForGraph, UnbornHeadAndAFileNamedHead) {
    TempRepo empty;
    EXPECT_EQ(call_ok("get_commits_for_graph", {{"path", empty.path()}}), (Json{Json::array(), Json::array()}));
    EXPECT_EQ(call_ok("get_commits", {{"path", empty.path()}}), Json::array());

    // An orphan branch checked out: the other branches' history is still listed.
    TempRepo repo;
    // With a file called HEAD in the working folder, a bare HEAD on git's command line could mean
    // the revision or the file, and git refuses an ambiguous argument.
    std::string first = repo.commit_file("HEAD", "a file named HEAD\n", "first");
    repo.write("HEAD", "changed\n");
    auto listed = call_ok("get_commits_for_graph", {{"path", repo.path()}});
    ASSERT_EQ(listed[0].size(), 1u);
    EXPECT_EQ(call_ok("get_commits", {{"path", repo.path()}}).size(), 1u);
    repo.git({"checkout", "-q", "--orphan", "fresh"});
    listed = call_ok("get_commits_for_graph", {{"path", repo.path()}});
    ASSERT_EQ(listed[0].size(), 1u);
    EXPECT_EQ(listed[0][0]["sha"], first);
}

TEST(ParseGraphLine, ShortLinesGiveNothing) {
    EXPECT_FALSE(git::parse_graph_line(""));
    // The explicit length keeps the embedded NULs, at which a plain literal would end. Nine
    // characters make five fields, one fewer than a line needs.
    EXPECT_FALSE(git::parse_graph_line(std::string("a\0b\0c\0d\0e", 9)));
    // The six fields are id, parents, name, email, date and subject. The double space between the
    // parents must not produce an empty third one, and whatever follows the subject is ignored.
    auto line = git::parse_graph_line(std::string("h\0p1  p2\0n\0e\0d\0s\0extra", 23));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->parents.size(), 2u);
    EXPECT_EQ(line->commit.message, "s");
    EXPECT_FALSE(git::parse_commit_log_line("a|b|c|d|e|f|g"));
}

TEST(GetBranchHeads, LabelsInReferenceOrderThenHeadThenStashes) {
    TempRepo repo;
    std::string root = repo.commit_file("a.txt", "a\n", "root");
    // A branch whose name merely begins with HEAD must keep its label, locally and on the remote.
    repo.branch("HEAD-fix");
    repo.tag("light");
    repo.commit_file("a.txt", "b\n", "second");
    std::string second = repo.rev("HEAD");
    repo.tag("v1", "annotated");
    repo.make_bare_remote("origin");
    // Creates the symbolic reference origin/HEAD, which must not show up as a label of its own.
    repo.git({"remote", "set-head", "origin", "main"});
    repo.git({"fetch", "-q", "origin"});
    repo.write("a.txt", "dirty\n");
    repo.git({"stash", "-q"});
    std::string stash = repo.rev("stash@{0}");

    auto heads = call_ok("get_branch_heads", {{"path", repo.path()}});
    EXPECT_EQ(heads[second], (Json{"main", "remote:origin/main", "tag:v1", "HEAD"}));
    EXPECT_EQ(heads[root], (Json{"HEAD-fix", "remote:origin/HEAD-fix", "tag:light"}));
    EXPECT_EQ(heads[stash], (Json{"stash@{0}"}));
    // Three keys are the two commits and the stash. The annotated tag is listed under the commit
    // it points to, so its own object id adds no fourth key.
    EXPECT_EQ(heads.size(), 3u);

    repo.git({"checkout", "-q", root});
    heads = call_ok("get_branch_heads", {{"path", repo.path()}});
    // Once detached at root, HEAD moves there and still comes after the reference labels, while
    // second loses it.
    EXPECT_EQ(heads[root].back(), "HEAD");
    EXPECT_EQ(heads[second], (Json{"main", "remote:origin/main", "tag:v1"}));

    TempRepo empty;
    EXPECT_EQ(call_ok("get_branch_heads", {{"path", empty.path()}}), Json::object());
}

}  // namespace
}  // namespace quorvane::testing
