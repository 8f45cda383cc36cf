// Branches and remotes against a local bare remote.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// A bare remote "origin" with main and feature, team/topic, and a clone of it.
struct Cloned {
    // Tests commit here and push to origin, so the remote can move on without the clone knowing
    // until it fetches.
    TempRepo upstream;
    // Serves both as the address to clone from and as a repository that tests open directly, to
    // see what a push really left there.
    std::string remote;
    // Nothing may be written here before the constructor clones into it, since git clone refuses a
    // destination that exists and is not empty.
    TempRepo clone = TempRepo::at(make_temp_dir("clone") / "work");
    Cloned() {
        // The commit comes first because a branch needs one to point at. The branches are made
        // before the remote so that it carries them, and all three start at the same commit.
        upstream.commit_file("a.txt", "a\n", "base");
        upstream.branch("feature");
        upstream.branch("team/topic");
        remote = upstream.make_bare_remote("origin");
        // Run from a fresh directory. git clone names the remote origin by itself, which the
        // expected branch names rely on.
        run_program({"git", "clone", "-q", remote, clone.path()}, make_temp_dir("cwd"));
    }
    // Builds new arguments on each call, so one call's extras never reach the next. A "path" in
    // extra would replace the clone's own.
    Json with(Json extra = Json::object()) const {
        Json args{{"path", clone.path()}};
        args.update(extra);
        return args;
    }
    // The answer keeps git's trailing newline, and is an empty line's worth less, just "", when
    // HEAD is detached.
    std::string current() const { return clone.git({"branch", "--show-current"}); }
};

// The steps share one clone and depend on their order: each checkout, tag and branch is the
// starting state of the later ones.
TEST(GitOpsBranches, ListsChecksOutCreatesRenamesAndDeletes) {
    Cloned w;
    Json branches = call_ok("get_branches", w.with());
    // Local branches come before remote ones. The origin/HEAD pointer that git clone also creates
    // must not show up as a branch.
    EXPECT_EQ(branches, Json::parse(R"([{"name":"main","is_remote":false,"is_current":true},
        {"name":"origin/feature","is_remote":true,"is_current":false},
        {"name":"origin/main","is_remote":true,"is_current":false},
        {"name":"origin/team/topic","is_remote":true,"is_current":false}])"));

    // Only the remote's name is cut from the front: origin/team/topic becomes the local
    // team/topic, slash kept, with its upstream set.
    call_ok("checkout_branch", w.with({{"branchName", "origin/team/topic"}}));
    EXPECT_EQ(w.current(), "team/topic\n");
    EXPECT_EQ(w.clone.git({"rev-parse", "--abbrev-ref", "team/topic@{u}"}), "origin/team/topic\n");
    call_ok("checkout_branch", w.with({{"branchName", "main"}}));
    // With a local feature already there, checking out origin/feature has to switch to it;
    // creating it again would fail in git.
    w.clone.branch("feature", "main");
    call_ok("checkout_branch", w.with({{"branchName", "origin/feature"}}));  // the existing local copy
    EXPECT_EQ(w.current(), "feature\n");
    w.clone.tag("v1");
    // Checking out a tag detaches HEAD, so no branch in the list may be marked as current.
    call_ok("checkout_branch", w.with({{"branchName", "v1"}}));
    for (const auto& b : call_ok("get_branches", w.with())) EXPECT_FALSE(b["is_current"].get<bool>());
    call_ok("checkout_branch", w.with({{"branchName", "main"}}));

    // The blanks around the name are trimmed before the branch is made, and the reply carries the
    // trimmed name.
    EXPECT_EQ(call_ok("create_branch", w.with({{"branchName", "  padded  "}, {"checkout", true}})),
              Json::parse(R"({"name":"padded","is_remote":false,"is_current":true})"));
    EXPECT_EQ(w.current(), "padded\n");
    EXPECT_EQ(call_error("create_branch", w.with({{"branchName", "feature"}, {"checkout", true}})),
              "Branch 'feature' already exists");
    EXPECT_EQ(call_error("create_branch", w.with({{"branchName", "  "}, {"checkout", true}})),
              "Branch name cannot be empty");
    // Git allows no ".." in a ref name, because it separates the two ends of a range.
    EXPECT_EQ(call_error("create_branch", w.with({{"branchName", "bad..name"}, {"checkout", true}})),
              "Invalid branch name: 'bad..name'");
    // Without checkout the new branch is not current, and padded stays checked out for the delete
    // further down.
    EXPECT_EQ(call_ok("create_branch", w.with({{"branchName", "from-tag"}, {"fromBranch", "v1"}, {"checkout", false}})),
              Json::parse(R"({"name":"from-tag","is_remote":false,"is_current":false})"));
    // A start point with a leading dash could be read by git as an option, so it is refused as a
    // revision.
    EXPECT_EQ(call_error("create_branch", w.with({{"branchName", "x"}, {"fromBranch", "-x"}, {"checkout", false}})),
              "Invalid revision '-x'");

    EXPECT_EQ(call_error("rename_branch", w.with({{"oldName", "from-tag"}, {"newName", "feature"}})),
              "Branch 'feature' already exists");
    call_ok("rename_branch", w.with({{"oldName", "from-tag"}, {"newName", " renamed "}}));
    EXPECT_EQ(w.clone.try_git({"rev-parse", "--verify", "-q", "refs/heads/renamed"}).exit_code, 0);

    // Force covers unmerged work only; it does not lift the refusal to delete the branch that HEAD
    // is on.
    EXPECT_EQ(call_error("delete_branch", w.with({{"branchName", "padded"}, {"force", true}})),
              "Cannot delete the currently checked out branch");
    // This commit exists on padded alone, so after the switch to main a delete without force is
    // refused and one with force succeeds.
    w.clone.commit_file("p.txt", "p\n", "unmerged work");
    call_ok("checkout_branch", w.with({{"branchName", "main"}}));
    EXPECT_NE(call_error("delete_branch", w.with({{"branchName", "padded"}, {"force", false}})).find("not fully merged"),
              std::string::npos);
    call_ok("delete_branch", w.with({{"branchName", "padded"}, {"force", true}}));
    EXPECT_NE(w.clone.try_git({"rev-parse", "--verify", "-q", "refs/heads/padded"}).exit_code, 0);
}

// Ahead and behind counts, the first push and the remote delete build on each other here, so the
// steps can't be reordered.
TEST(GitOpsRemotes, FetchPullPushAndTracking) {
    Cloned w;
    EXPECT_EQ(call_ok("get_remote_url", w.with()), w.remote);
    EXPECT_NE(call_error("get_remote_url", w.with({{"remote", "nope"}})), "");
    EXPECT_EQ(call_ok("get_default_branch", w.with()), "main");
    // An unknown remote gives null for the default branch, while asking for its URL is an error.
    EXPECT_EQ(call_ok("get_default_branch", w.with({{"remote", "nope"}})), nullptr);
    EXPECT_EQ(call_ok("get_ahead_behind", w.with()), Json::parse(R"({"ahead":0,"behind":0})"));

    // The remote moves on; the clone commits too.
    w.upstream.commit_file("up.txt", "u\n", "upstream 1");
    w.upstream.git({"push", "-q", "origin", "main"});
    w.clone.commit_file("mine.txt", "m\n", "mine");
    // The counts compare with the clone's own copy of origin/main, so the upstream commit counts
    // only after this fetch: one commit on each side gives 1 and 1.
    call_ok("git_fetch", w.with());
    EXPECT_EQ(call_ok("get_ahead_behind", w.with()), Json::parse(R"({"ahead":1,"behind":1})"));
    Json tracking = call_ok("get_branch_tracking", w.with());
    // main is the clone's only local branch at this point, so it is the first entry.
    EXPECT_EQ(tracking[0], Json::parse(R"({"name":"main","upstream":"origin/main","ahead":1,"behind":1,"gone":false})"));
    // The histories have diverged, and newer git won't pull then without a chosen strategy. This
    // one merges: main is then 2 ahead (its commit and the merge) and 0 behind, and the push
    // brings both to 0.
    w.clone.git({"config", "pull.rebase", "false"});
    // No such branch exists on the remote, so the pull succeeds only if a branch given without a
    // remote is ignored.
    call_ok("git_pull", w.with({{"branch", "ignored-without-remote"}}));
    call_ok("git_push", w.with());
    EXPECT_EQ(call_ok("get_ahead_behind", w.with()), Json::parse(R"({"ahead":0,"behind":0})"));

    // The first push of a new branch sets its upstream.
    w.clone.branch("fresh");
    w.clone.checkout("fresh");
    w.clone.commit_file("f.txt", "f\n", "fresh work");
    // Without an upstream there is nothing to compare with, so the counts are 0 and 0 although
    // fresh has a commit of its own.
    EXPECT_EQ(call_ok("get_ahead_behind", w.with()), Json::parse(R"({"ahead":0,"behind":0})"));
    call_ok("git_push", w.with());
    EXPECT_EQ(w.clone.git({"rev-parse", "--abbrev-ref", "fresh@{u}"}), "origin/fresh\n");

    // A branch deleted on the remote is "gone"; a remote branch delete removes the branch only.
    w.clone.git({"push", "-q", "origin", "main:refs/tags/fresh"});
    // Read before the delete, whose reply must be this same hash, since the restore needs it. The
    // cut at 40 drops the newline.
    const std::string fresh_tip = w.clone.git({"rev-parse", "fresh"}).substr(0, 40);
    // The remote now has a tag and a branch both called fresh, so a short name would be ambiguous;
    // the tag has to survive.
    EXPECT_EQ(call_ok("delete_remote_branch", w.with({{"remote", "origin"}, {"branch", "fresh"}})), fresh_tip);
    EXPECT_EQ(TempRepo::at(w.remote).git({"for-each-ref", "--format=%(refname)", "refs/tags/fresh", "refs/heads/fresh"}),
              "refs/tags/fresh\n");
    // Undo pushes the commit back under the same name, and only while no branch of that name is there again.
    const Json restore = w.with({{"remote", "origin"}, {"branch", "fresh"}, {"commit", fresh_tip}});
    call_ok("restore_remote_branch", restore);
    EXPECT_EQ(TempRepo::at(w.remote).git({"rev-parse", "refs/heads/fresh"}), fresh_tip + "\n");
    // fresh is back, at a commit other than main's, so this restore must fail and leave the branch
    // where it was.
    EXPECT_NE(call_error("restore_remote_branch", w.with({{"remote", "origin"}, {"branch", "fresh"}, {"commit", w.clone.git({"rev-parse", "main"}).substr(0, 40)}})), "");
    EXPECT_EQ(TempRepo::at(w.remote).git({"rev-parse", "refs/heads/fresh"}), fresh_tip + "\n");
    // As an argument to git push, --all would mean every branch.
    EXPECT_EQ(call_error("restore_remote_branch", w.with({{"remote", "origin"}, {"branch", "fresh"}, {"commit", "--all"}})),
              "Invalid revision '--all'");
    call_ok("delete_remote_branch", w.with({{"remote", "origin"}, {"branch", "fresh"}}));
    call_ok("git_fetch", w.with());
    // Pruning drops origin/fresh while the local branch keeps its upstream setting; that pairing
    // is what "gone" reports.
    w.clone.git({"fetch", "-q", "--prune"});
    for (const auto& t : call_ok("get_branch_tracking", w.with()))
        if (t["name"] == "fresh") {
            EXPECT_TRUE(t["gone"].get<bool>());
        }

    // A detached HEAD gets the first push's failure back.
    w.clone.git({"checkout", "-q", "--detach"});
    EXPECT_NE(call_error("git_push", w.with({{"remote", "origin"}})), "");

    // Push, pull and remote delete take one plain branch name.
    for (const char* bad : {"+main", "main:other", "-x"}) {
        // Each of these means more than a name to git: a plus forces the update, a colon sends one
        // branch to another, a dash starts an option.
        EXPECT_EQ(call_error("git_push", w.with({{"remote", "origin"}, {"branch", bad}})),
                  std::string("Invalid revision '") + bad + "'");
        EXPECT_EQ(call_error("git_pull", w.with({{"remote", "origin"}, {"branch", bad}})),
                  std::string("Invalid revision '") + bad + "'");
        EXPECT_EQ(call_error("delete_remote_branch", w.with({{"remote", "origin"}, {"branch", bad}})),
                  std::string("Invalid revision '") + bad + "'");
    }
    EXPECT_EQ(call_error("delete_remote_branch", w.with({{"remote", "-x"}, {"branch", "main"}})), "Invalid revision '-x'");
    // The line break is shown escaped, as a backslash and an n, so the message stays on one line.
    EXPECT_EQ(call_error("git_fetch", w.with({{"remote", "a\nb"}})), "Invalid revision 'a\\nb'");
}

// The toolbar's remote commands act on the remote the branch tracks, whatever it is named.
TEST(GitOpsRemotes, RemotesAndTheOneTheBranchTracks) {
    Cloned w;
    EXPECT_EQ(call_ok("list_remotes", w.with()), Json::parse(R"({"remotes":["origin"],"tracked":"origin"})"));

    // The rename also rewrites the setting of main, which now tracks upstream/main.
    w.clone.git({"remote", "rename", "origin", "upstream"});
    // Both remotes have the same address, so only the branch's own setting can tell which one is
    // tracked. The list is sorted by name: mirror comes first though added last.
    w.clone.git({"remote", "add", "mirror", w.remote});
    EXPECT_EQ(call_ok("list_remotes", w.with()), Json::parse(R"({"remotes":["mirror","upstream"],"tracked":"upstream"})"));
    call_ok("git_fetch", w.with({{"remote", "upstream"}}));
    w.clone.commit_file("u.txt", "u\n", "to upstream");
    call_ok("git_push", w.with({{"remote", "upstream"}}));
    EXPECT_EQ(w.clone.git({"rev-parse", "HEAD"}), TempRepo::at(w.remote).git({"rev-parse", "main"}));

    // A branch without upstream, one tracking a local branch, a detached HEAD: nothing tracked.
    w.clone.git({"checkout", "-q", "-b", "loose"});
    // A branch started from a local one gets no upstream by default.
    EXPECT_EQ(call_ok("list_remotes", w.with())["tracked"], nullptr);
    // For a local upstream git records the remote as ".", which is not the name of any remote.
    w.clone.git({"branch", "--set-upstream-to=main"});
    EXPECT_EQ(call_ok("list_remotes", w.with())["tracked"], nullptr);
    w.clone.git({"checkout", "-q", "--detach"});
    EXPECT_EQ(call_ok("list_remotes", w.with())["tracked"], nullptr);

    for (const char* name : {"mirror", "upstream"}) w.clone.git({"remote", "remove", name});
    // No remotes at all is a normal answer with an empty list, not an error.
    EXPECT_EQ(call_ok("list_remotes", w.with()), Json::parse(R"({"remotes":[],"tracked":null})"));
}

}  // namespace
}  // namespace quorvane::testing
