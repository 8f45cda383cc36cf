/*
 * Builds small repositories with real git, then checks that the history pages served from a kept,
 * read-ahead walk equal what graph_log returns for the same limit and skip. The histories table
 * and the lists of cases supply the repository shapes, and pages are compared as JSON, so a
 * difference in any written field fails. Walks outlive a single call and are shared by the whole
 * process, so tests that need a fresh one call stop_history_walks first. The test of changed
 * references leaves the old walk in place, because noticing that it is stale is what it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <thread>

#include "git/history_pages.hpp"
#include "git/history_walk.hpp"
#include "git/log.hpp"
#include "git/text.hpp"
#include "git/unreached_tags.hpp"
#include "lib/record_json.hpp"
#include "platform/process.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::git {
namespace {

using testing::CommandRun;
using testing::TempRepo;

// Commits either a minute apart (the fixture's dates) or all at one second,
// where only the order git gives ties decides the history's order.
struct Committer {
    // Held by reference, so a Committer must not outlive its repository.
    const TempRepo& repo;
    bool same_dates;
    // Returns the new commit's id. With equal dates, two empty commits with the same parent and
    // message would be one and the same object, so siblings such as "topic one" and "third" need
    // different messages.
    std::string operator()(const std::string& message) const {
        if (!same_dates) return repo.commit(message);
        // Both dates are set because git orders history by the committer date, and --allow-empty
        // lets a commit through with nothing staged.
        auto run = testing::run_program({"git", "commit", "-q", "--allow-empty", "-m", message}, repo.path(),
                                        {{"GIT_AUTHOR_DATE", "2024-03-01T10:00:00+00:00"},
                                         {"GIT_COMMITTER_DATE", "2024-03-01T10:00:00+00:00"}});
        if (run.exit_code != 0) throw std::runtime_error(run.err);
        return repo.rev("HEAD");
    }
};

struct History {
    const char* name;
    std::function<void(const TempRepo&, const Committer&)> make;
    // Compared in order with what tag_names returns, so the order of the names matters as well as
    // the set.
    std::vector<std::string> unreached;  // the tags the short form names
};

// main with a merged topic branch and a remote-tracking branch: what every history below starts from.
void base(const TempRepo& repo, const Committer& commit) {
    commit("root");
    commit("second");
    repo.git({"checkout", "-q", "-b", "topic"});
    commit("topic one");
    commit("topic two");
    repo.git({"checkout", "-q", "main"});
    // Gives main a commit that topic lacks, so the merge joins two diverged lines. Afterwards
    // HEAD~1 is "third", HEAD~2 is "second" and HEAD~3 is "root", which the histories below count
    // on.
    commit("third");
    repo.git({"merge", "-q", "--no-ff", "--no-edit", "-m", "merge topic", "topic"});
    // Leaves origin/main one commit behind main, on the merge's first parent, so two branches
    // start the walk at different commits.
    repo.git({"update-ref", "refs/remotes/origin/main", "HEAD~1"});
    repo.git({"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/main"});
}

const History histories[] = {
    {"no tags", [](auto& repo, auto& commit) { base(repo, commit); }, {}},
    {"tags every branch reaches, several on one commit",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         repo.git({"tag", "v1", "HEAD~1"});
         // An annotated tag is an object with its own id, so this name and v1 lead to the same
         // commit through different ids.
         repo.git({"tag", "-a", "v1-notes", "-m", "notes", "HEAD~1"});
         repo.git({"tag", "also-v1", "HEAD~1"});
         repo.git({"tag", "at-topic", "topic"});
         repo.git({"tag", "-a", "at-head", "-m", "head", "HEAD"});
     },
     {}},
    {"a tag on the root commit and on commits of no branch",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         // HEAD~3 is the root, which main reaches, so this tag is not among the expected names.
         repo.git({"tag", "first", "HEAD~3"});
         repo.git({"checkout", "-q", "--detach", "HEAD~2"});
         commit("detached one");
         repo.git({"tag", "nowhere"});
         commit("detached two");
         repo.git({"tag", "-a", "nowhere-notes", "-m", "n"});
         // HEAD is a starting point too: left on the detached commits it would reach both tags,
         // and neither would count as unreached.
         repo.git({"checkout", "-q", "main"});
     },
     {"nowhere", "nowhere-notes"}},
    {"tags on a deleted branch's commits",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         repo.git({"checkout", "-q", "-b", "gone", "topic"});
         commit("gone one");
         repo.git({"tag", "gone-1"});
         commit("gone two");
         repo.git({"tag", "-a", "gone-2", "-m", "g"});
         // Git refuses to delete the branch that is checked out, so main comes first. The deletion
         // needs -D because the branch was never merged, and after it only the two tags hold these
         // commits.
         repo.git({"checkout", "-q", "main"});
         repo.git({"branch", "-q", "-D", "gone"});
     },
     {"gone-1", "gone-2"}},
    {"annotated tags of tags",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         repo.git({"tag", "-a", "inner", "-m", "i", "topic"});
         // Reaching the commit takes two steps, outer to inner to topic's tip. The advice setting
         // silences the hint git prints for a tag of a tag.
         repo.git({"-c", "advice.nestedTag=false", "tag", "-a", "outer", "-m", "o", "inner"});
         repo.git({"checkout", "-q", "--detach", "HEAD~1"});
         commit("off branch");
         repo.git({"tag", "-a", "off-inner", "-m", "i"});
         repo.git({"-c", "advice.nestedTag=false", "tag", "-a", "off-outer", "-m", "o", "off-inner"});
         repo.git({"checkout", "-q", "main"});
     },
     {"off-inner", "off-outer"}},
    {"tags on a tree and a blob",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         // A tree or a blob has no history, so these tags add nothing to the walk and none is
         // expected as unreached.
         repo.git({"tag", "a-tree", "HEAD^{tree}"});
         repo.git({"tag", "-a", "a-noted-tree", "-m", "t", "HEAD^{tree}"});
         repo.write("blob.txt", "blob\n");
         // Stores the blob in the object database, so it stays after the file is removed; the
         // printed id ends in a line feed, hence the trim.
         std::string blob = repo.git({"hash-object", "-w", "blob.txt"});
         repo.git({"tag", "a-blob", std::string(trim(blob))});
         repo.remove("blob.txt");
     },
     {}},
    {"tags reaching history no branch has, from another root and through a merge",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         repo.git({"checkout", "-q", "--orphan", "other"});
         // An orphan checkout keeps the old index, which this empties; --ignore-unmatch keeps it
         // from failing when the index holds nothing.
         repo.git({"rm", "-rq", "--cached", "--ignore-unmatch", "."});
         commit("other root");
         repo.git({"tag", "other-root"});
         commit("other two");
         // The two histories share no ancestor, so git would refuse this merge without the flag.
         // The tag "joined" then reaches main's commits as well as the other root.
         repo.git({"merge", "-q", "--no-ff", "--no-edit", "--allow-unrelated-histories", "-m", "join", "main"});
         repo.git({"tag", "-a", "joined", "-m", "j"});
         repo.git({"checkout", "-q", "main"});
         repo.git({"branch", "-q", "-D", "other"});
     },
     {"joined", "other-root"}},
    {"a detached HEAD beyond every branch and tag",
     [](auto& repo, auto& commit) {
         base(repo, commit);
         repo.git({"tag", "v2", "HEAD~1"});
         // HEAD stays detached here, unlike in the other rows: the new commit is reached by HEAD
         // alone and must still appear, with no tag to name.
         repo.git({"checkout", "-q", "--detach", "topic"});
         commit("only HEAD has this");
     },
     {}},
};

// Turns object ids back into tag names. For an annotated tag %(objectname) is the tag object's id,
// not the commit's, so the ids must be unpeeled to match. Several tags on one object all come out,
// and an id without a tag adds nothing.
std::vector<std::string> tag_names(const TempRepo& repo, const std::vector<std::string>& objects) {
    std::vector<std::string> names;
    for (const auto& object : objects) {
        auto listed = repo.git({"for-each-ref", "--format=%(objectname) %(refname:strip=2)", "refs/tags"});
        for (auto l : split_lines(listed))
            if (l.starts_with(object + " ")) names.emplace_back(l.substr(object.size() + 1));
    }
    return names;
}

std::string log_of(const TempRepo& repo, const HistoryTips& tips) {
    auto run = testing::run_program([&] {
        std::vector<std::string> argv = {"git"};
        auto args = graph_walk_args(tips);
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }(), repo.path());
    // EXPECT rather than ASSERT, since a fatal assertion may only stand in a function that returns
    // void.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

// Every page that get_commits_for_graph replies, in the sizes the page asks for
// (500 first) and in pages of three, is the page git gives for that skip when it
// starts from every tag; and the whole history named through the short form of
// the tags is git's history from every tag, byte for byte.
TEST(HistoryPages, EveryPageIsGitsOwnPageForThatSkipWhateverTheTags) {
    for (bool same_dates : {false, true}) {
        for (const auto& history : histories) {
            SCOPED_TRACE(std::string(history.name) + (same_dates ? ", every commit at one time" : ""));
            TempRepo repo;
            history.make(repo, Committer{repo, same_dates});
            // Without this file tags_no_tip_reaches gives no short form and the next assertion
            // would stop the test.
            repo.git({"commit-graph", "write", "--reachable"});

            auto unreached = tags_no_tip_reaches(repo.path());
            ASSERT_TRUE(unreached) << "the short form is used with a commit-graph file";
            EXPECT_EQ(tag_names(repo, *unreached), history.unreached);
            // An absent list stands for starting from every tag. The raw output is compared, so
            // order and bytes must both agree.
            EXPECT_EQ(log_of(repo, {true, unreached}), log_of(repo, {true, std::nullopt}));

            stop_history_walks();
            auto first = history_page(repo.path(), 500, 0);
            ASSERT_TRUE(first) << first.error();
            EXPECT_EQ(Json(first.value()), Json(graph_log(repo.path(), 500, 0).value()));
            // Each of these histories is far shorter than 500 commits, so the first page is the
            // whole history.
            const std::size_t total = first.value().size();
            // Runs past the end on purpose: the six commits of the plain history give skips 0, 3,
            // 6 and 9, two full pages and two empty ones.
            for (std::uint32_t skip = 0; skip <= total + 3; skip += 3) {
                auto page = history_page(repo.path(), 3, skip);
                ASSERT_TRUE(page) << page.error();
                EXPECT_EQ(Json(page.value()), Json(graph_log(repo.path(), 3, skip).value())) << "skip " << skip;
            }
            EXPECT_EQ(history_page(repo.path(), 0, 2).value().size(), 0u);
        }
    }
}

// The ids of any range, read a block at a time, are the ids of git's own page for
// that range, whatever the block, the range's start and its length (past the end too).
TEST(HistoryPages, IdsReadInBlocksAreTheIdsOfGitsOwnPage) {
    TempRepo repo;
    const Committer commit{repo, false};
    base(repo, commit);
    for (int i = 0; i < 12; ++i) commit("more " + std::to_string(i));
    stop_history_walks();
    const auto whole = graph_log(repo.path(), 500, 0).value();
    // A fixed seed makes a failing round fail again in the same way.
    std::mt19937 random(62);
    for (int round = 0; round < 60; ++round) {
        // Eighteen commits give skips 0 to 20 and limits 0 to 22, so empty pages, zero limits and
        // ranges past the end all can occur. The block starts from 1 and is never zero.
        const std::uint32_t skip = random() % (whole.size() + 3);
        const std::uint32_t limit = random() % (whole.size() + 5);
        const std::uint32_t block = 1 + random() % 6;
        const auto page = graph_log(repo.path(), limit, skip);
        ASSERT_TRUE(page) << page.error();
        std::vector<std::string> expected;
        for (const auto& c : page.value()) expected.push_back(c.sha);
        auto ids = history_page_ids(repo.path(), limit, skip, block);
        ASSERT_TRUE(ids) << ids.error();
        EXPECT_EQ(ids.value(), expected) << "skip " << skip << ", limit " << limit << ", block " << block;
    }
}

TEST(UnreachedTags, TheFullFormIsKeptWhereTheShortOneIsNotShownEqual) {
    const std::pair<const char*, std::function<void(const TempRepo&)>> cases[] = {
        {"no commit-graph file", [](auto& repo) { repo.git({"tag", "v1"}); }},
        {"a shallow history",
         [](auto& repo) {
             // This case and those after it write the commit-graph file first, so that its absence
             // cannot be the reason the short form is withheld.
             repo.git({"commit-graph", "write", "--reachable"});
             repo.write(".git/shallow", repo.rev("HEAD~1") + "\n");
         }},
        {"replaced objects",
         [](auto& repo) {
             repo.git({"commit-graph", "write", "--reachable"});
             repo.git({"replace", repo.rev("HEAD"), repo.rev("HEAD~1")});
         }},
        {"a tag naming a missing object",
         [](auto& repo) {
             repo.git({"commit-graph", "write", "--reachable"});
             // Written straight into the reference file, because git tag would refuse an id that
             // names no object.
             repo.write(".git/refs/tags/broken", std::string(40, '1') + "\n");
         }},
        {"HEAD without a commit",
         [](auto& repo) {
             repo.git({"commit-graph", "write", "--reachable"});
             repo.git({"checkout", "-q", "--orphan", "fresh"});
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempRepo repo;
        repo.commit("one");
        repo.commit("two");
        make(repo);
        EXPECT_FALSE(tags_no_tip_reaches(repo.path()));
        stop_history_walks();
        auto page = history_page(repo.path(), 500, 0);
        auto own = graph_log(repo.path(), 500, 0);
        // Git itself may fail on some of these repositories. Both sides must then fail alike, with
        // the same error, and the check comes before either value is read.
        ASSERT_EQ(page.ok(), own.ok());
        if (own) EXPECT_EQ(Json(page.value()), Json(own.value()));
        else EXPECT_EQ(page.error(), own.error());
    }
}

// After any change of what the history starts from, the next page is git's page of the new state.
TEST(HistoryPages, AChangeOfReferencesHeadOrConfigurationStartsTheWalkAfresh) {
    const std::pair<const char*, std::function<void(const TempRepo&)>> changes[] = {
        {"a new commit", [](auto& repo) { repo.commit("new"); }},
        {"a branch moved by rewriting its file in place",
         [](auto& repo) { repo.write(".git/refs/heads/side", repo.rev("HEAD~2") + "\n"); }},
        {"a new tag on a new commit of no branch",
         [](auto& repo) {
             // commit-tree creates the commit without moving HEAD or a branch, so the new tag is
             // the one reference that leads to it.
             std::string tree = repo.rev("HEAD^{tree}");
             std::string lone = std::string(trim(repo.git({"commit-tree", tree, "-m", "lone"})));
             repo.git({"tag", "lone", lone});
         }},
        {"references packed, one deleted", [](auto& repo) {
             repo.git({"pack-refs", "--all"});
             repo.git({"branch", "-q", "-D", "side"});
         }},
        {"HEAD detached", [](auto& repo) { repo.git({"checkout", "-q", "--detach", "HEAD~3"}); }},
        {"a shallow history", [](auto& repo) { repo.write(".git/shallow", repo.rev("HEAD~1") + "\n"); }},
        {"a graft", [](auto& repo) { repo.write(".git/info/grafts", repo.rev("HEAD~1") + "\n"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TempRepo repo;
        for (int i = 0; i < 6; ++i) repo.commit("c" + std::to_string(i));
        repo.branch("side", "HEAD~1");
        // Starts a walk on the old state, which is then left in place for the change to make
        // stale.
        ASSERT_EQ(history_page(repo.path(), 2, 0).value().size(), 2u);
        change(repo);
        for (std::uint32_t skip : {0u, 2u, 4u, 6u})
            EXPECT_EQ(Json(history_page(repo.path(), 2, skip).value()), Json(graph_log(repo.path(), 2, skip).value()))
                << "skip " << skip;
    }
}

// A history longer than the walk reads ahead: fast-import makes it quickly.
std::string long_history(const TempRepo& repo, int commits) {
    // Each commit is dated one second after its parent. The data line carries the message's length
    // in bytes: "change 1" is announced as 8.
    std::string stream;
    for (int i = 1; i <= commits; ++i) {
        std::string message = "change " + std::to_string(i);
        stream += "commit refs/heads/main\nmark :" + std::to_string(i) + "\n";
        stream += "author A <a@example.com> " + std::to_string(1700000000 + i) + " +0000\n";
        stream += "committer A <a@example.com> " + std::to_string(1700000000 + i) + " +0000\n";
        stream += "data " + std::to_string(message.size()) + "\n" + message + "\n";
        if (i > 1) stream += "from :" + std::to_string(i - 1) + "\n";
        stream += "\n";
    }
    repo.write("history.stream", stream);
    auto imported = testing::run_program({"sh", "-c", "git fast-import --quiet < history.stream"}, repo.path());
    if (imported.exit_code != 0) throw std::runtime_error(imported.err);
    repo.remove("history.stream");
    // fast-import moves the branch but leaves the index and working tree alone, so they are
    // brought in line here.
    repo.git({"reset", "-q", "--hard", "main"});
    return repo.rev("main");
}

TEST(HistoryWalk, ReadsOnlyABoundedWayAheadAndOnlyTheLastRepositorysWalkRunsGit) {
    TempRepo big("big");
    // Longer than the largest read-ahead, so a walk that stops early can be told from one that
    // reached the end.
    const int commits = static_cast<int>(HistoryWalk::read_ahead) + 3000;
    long_history(big, commits);
    {
        HistoryWalk walk(big.path(), "stamp", false);
        EXPECT_FALSE(walk.running()) << "git starts with the first page asked for";
        // page_lines takes the skip first and the number of lines second, the reverse of
        // history_page and graph_log.
        auto first = walk.page_lines(0, 500);
        ASSERT_TRUE(first);
        EXPECT_EQ(split_lines(*first).size(), 500u);
        EXPECT_TRUE(walk.running()) << "git waits for the rest to be asked for";
        // The walk stops reading once it holds the read-ahead, but takes the output it
        // read in one piece: up to one read's worth of records beyond the bound.
        std::size_t shortest = platform::output_chunk_bytes;
        // The shortest line, with its line feed, gives the most records one read can hold: 1,000
        // bytes at 100 a line would allow 10, plus one for a record cut at the edge.
        for (auto line : split_lines(*first)) shortest = std::min(shortest, line.size() + 1);
        const std::size_t one_read = platform::output_chunk_bytes / shortest + 1;
        const auto read_ahead_of = [](std::size_t asked) {
            // For 1,500 asked this is 1,500 + 6,000 = 7,500, provided 6,000 lies between the two
            // bounds.
            return asked + std::clamp<std::size_t>(4 * asked, HistoryWalk::least_read_ahead, HistoryWalk::read_ahead);
        };
        // Only the upper bound is checked, as the walk may still be reading at this moment.
        EXPECT_LE(walk.records_read(), read_ahead_of(500) + one_read);
        // Once a page ends at 1,500, the walk reads on until a page of four times
        // that, as a user waiting at the end asks for next (1,500 to 7,500), is in, and no further.
        ASSERT_TRUE(walk.page_lines(500, 1000));
        // Reading goes on after the page is returned, so the test waits for the lower bound before
        // it checks the upper one.
        quorvane::testing::wait_until([&] { return walk.records_read() >= read_ahead_of(1500); }, std::chrono::seconds(60));
        EXPECT_GE(walk.records_read(), read_ahead_of(1500));
        EXPECT_LE(walk.records_read(), read_ahead_of(1500) + one_read);
        EXPECT_TRUE(walk.running());
        // Skips all but the oldest commit, so one record comes back although 100 are asked for,
        // and the walk has to read to the end. The line feed in the search tells "change 1" from
        // "change 10".
        auto last = walk.page_lines(commits - 1, 100);
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->find(std::string("change 1\n")) != std::string::npos);
        EXPECT_EQ(walk.records_read(), static_cast<std::size_t>(commits));
    }

    stop_history_walks();
    ASSERT_EQ(history_page(big.path(), 500, 0).value().size(), 500u);
    // The big history has more to give than the read-ahead takes, so its git is still there,
    // waiting.
    EXPECT_EQ(history_walk_count().running, 1u);
    TempRepo small("small");
    small.commit("one");
    ASSERT_EQ(history_page(small.path(), 500, 0).value().size(), 1u);
    auto count = history_walk_count();
    EXPECT_EQ(count.running, 0u) << "the big history's git was ended, the small one's had ended";
    EXPECT_EQ(count.kept, 1u) << "only the walk of the small repository is kept";
    // The big repository again: a new walk gives its pages.
    auto again = history_page(big.path(), 100, 6000);
    ASSERT_TRUE(again);
    EXPECT_EQ(Json(again.value()), Json(graph_log(big.path(), 100, 6000).value()));
    // Ends the walk on the big repository before both repositories go out of scope.
    stop_history_walks();
}

}  // namespace
}  // namespace quorvane::git
