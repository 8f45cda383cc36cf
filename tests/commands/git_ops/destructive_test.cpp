// Destructive commands touch exactly what they name: neighbours with similar
// names (a glob-like "[ab].txt" beside "a.txt", a branch named like a folder,
// a file named "-x") stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// Sends destructive git commands to real repositories whose names are easily confused, then checks
// the named target and its neighbours. A World commits five files, puts the branch dir at that
// commit and adds one more commit to main, so dir and HEAD differ. The table test builds a World
// per case, lets prepare edit it, sends the command with the repository path merged in by args,
// and lets check inspect what is left. The stash test uses the same World but names entries by
// index and hash together.
struct World {
    TempRepo repo;
    std::string base;
    World() {
        for (const char* name : {"a.txt", "b.txt", "[ab].txt", "-x", "dir/f.txt"}) repo.write(name, "committed\n");
        base = repo.commit("base");
        repo.branch("dir");  // a branch named like the folder
        // Moves main past dir. Without this commit HEAD would already equal base, and the reset
        // case would pass even if nothing moved.
        repo.commit_file("later.txt", "later\n", "later");
    }
    Json args(Json extra) const {
        Json all{{"path", repo.path()}};
        all.update(extra);
        return all;
    }
};

TEST(GitOpsDestructive, TouchNothingBeyondWhatTheyName) {
    struct Case {
        const char* what;
        std::function<void(World&)> prepare;
        std::string command;
        Json args;
        std::function<void(World&)> check;
    };
    const Case cases[] = {
        {"discard a glob-like name", [](World& w) {
             // Read as a pattern, [ab].txt matches a.txt and b.txt, so both are edited too: a
             // discard that globbed would revert them.
             for (const char* f : {"a.txt", "b.txt", "[ab].txt"}) w.repo.write(f, "edited\n");
         },
         "discard_file_changes", {{"filePath", "[ab].txt"}},
         [](World& w) {
             EXPECT_EQ(w.repo.read("[ab].txt"), "committed\n");
             EXPECT_EQ(w.repo.read("a.txt"), "edited\n");
             EXPECT_EQ(w.repo.read("b.txt"), "edited\n");
         }},
        {"discard a file named -x", [](World& w) {
             w.repo.write("-x", "edited\n");
             w.repo.write("a.txt", "edited\n");
         },
         "discard_file_changes", {{"filePath", "-x"}},
         [](World& w) {
             EXPECT_EQ(w.repo.read("-x"), "committed\n");
             EXPECT_EQ(w.repo.read("a.txt"), "edited\n");
         }},
        {"clean a glob-like untracked name", [](World& w) {
             for (const char* f : {"a.new", "b.new", "[ab].new"}) w.repo.write(f, "u\n");
         },
         "delete_untracked_files", {{"filePaths", {"[ab].new"}}},
         [](World& w) {
             EXPECT_FALSE(std::filesystem::exists(w.repo.file("[ab].new")));
             EXPECT_TRUE(std::filesystem::exists(w.repo.file("a.new")));
             EXPECT_TRUE(std::filesystem::exists(w.repo.file("b.new")));
         }},
        {"reset to a branch named like a folder", [](World& w) { w.repo.write("dir/f.txt", "edited\n"); },
         "reset_to_commit", {{"commitHash", "dir"}, {"mode", "soft"}},
         [](World& w) {
             // Only the branch dir leads to base, so this shows the name was taken as a revision;
             // the soft mode leaves the edited file alone.
             EXPECT_EQ(w.repo.rev("HEAD"), w.base);
             EXPECT_EQ(w.repo.read("dir/f.txt"), "edited\n");
         }},
        {"delete a branch named like a folder", [](World&) {}, "delete_branch", {{"branchName", "dir"}, {"force", true}},
         [](World& w) {
             // The full ref name is asked for, so the folder dir cannot answer in place of the
             // branch.
             EXPECT_FALSE(w.repo.try_git({"rev-parse", "--verify", "-q", "refs/heads/dir"}).exit_code == 0);
             EXPECT_EQ(w.repo.read("dir/f.txt"), "committed\n");
         }},
        {"checkout of a name that is only a file keeps its changes", [](World& w) { w.repo.write("a.txt", "edited\n"); },
         "checkout_branch", {{"branchName", "a.txt"}},
         [](World& w) {
             // Plain git checkout with a file's name restores that file from the index, which
             // would lose this edit.
             EXPECT_EQ(w.repo.read("a.txt"), "edited\n");
             EXPECT_EQ(w.repo.git({"branch", "--show-current"}), "main\n");
         }},
        {"checkout of a branch named like a folder", [](World& w) { w.repo.write("dir/f.txt", "edited\n"); },
         "checkout_branch", {{"branchName", "dir"}},
         [](World& w) {
             EXPECT_EQ(w.repo.git({"branch", "--show-current"}), "dir\n");
             // dir/f.txt is the same in both commits, so git can switch branches and carry the
             // edit along.
             EXPECT_EQ(w.repo.read("dir/f.txt"), "edited\n");
         }},
        {"checkout_commit of a branch named like a folder", [](World& w) { w.repo.write("dir/f.txt", "edited\n"); },
         "checkout_commit", {{"commitHash", "dir"}},
         [](World& w) { EXPECT_EQ(w.repo.read("dir/f.txt"), "edited\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh repository per case keeps one command's damage out of the next.
        World world;
        c.prepare(world);
        Reply reply = call(c.command, world.args(c.args));
        // The expected refusal is picked by the wording of the case: a description containing
        // "only a file" must fail, any other must succeed. Rewording one can flip its expectation.
        bool refused = std::string(c.what).find("only a file") != std::string::npos;
        EXPECT_EQ(reply.ok, !refused) << reply.value.dump();
        c.check(world);
    }
}

TEST(GitOpsDestructive, StashEntriesAreAddressedExactly) {
    World w;
    w.repo.write("a.txt", "first\n");
    w.repo.git({"stash", "push", "-m", "first"});
    w.repo.write("a.txt", "second\n");
    w.repo.git({"stash", "push", "-m", "second"});
    Json listed = call_ok("list_stashes", w.args(Json::object()));
    // Stashes are listed newest first, so index 0 is "second" and index 1 is "first".
    std::string first_hash = listed[1]["hash"];

    // Someone stashes again after the list was loaded: index 1 is now "second".
    w.repo.write("b.txt", "third\n");
    w.repo.git({"stash", "push", "-m", "third"});
    // The index is valid but now holds another entry than the hash names, so all three commands
    // must refuse.
    for (const char* command : {"drop_stash", "pop_stash", "apply_stash"})
        EXPECT_EQ(call_error(command, w.args({{"index", 1}, {"expectedHash", first_hash}})),
                  "This stash entry changed since the list was loaded. Refresh and try again.");
    EXPECT_EQ(w.repo.git({"stash", "list", "--format=%s"}), "On main: third\nOn main: second\nOn main: first\n");

    // The third stash pushed "first" from index 1 to 2; with the matching index the same hash is
    // accepted.
    call_ok("drop_stash", w.args({{"index", 2}, {"expectedHash", first_hash}}));
    EXPECT_EQ(w.repo.git({"stash", "list", "--format=%s"}), "On main: third\nOn main: second\n");
    // Stashing put the committed text back, and neither the refused pop and apply nor the drop may
    // write a stashed version over it.
    EXPECT_EQ(w.repo.read("a.txt"), "committed\n");
}

}  // namespace
}  // namespace quorvane::testing
