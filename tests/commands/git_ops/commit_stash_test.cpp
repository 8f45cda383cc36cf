// Commits and stashes through the dispatcher.
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// One repository runs through the whole test: a root commit, its amended form, a commit on top and
// a merge. The parents expected at each step are the hashes from the step before.
TEST(GitOpsCommit, CreatesAmendsAndReadsBack) {
    TempRepo repo;
    repo.write("a.txt", "a\n");
    call_ok("stage_all", Json{{"path", repo.path()}});
    {
        // The recorder lives only in this block, so it sees just the two refused calls. An empty
        // record shows that the message is checked before git runs.
        RecordingGit recorder;
        EXPECT_EQ(call_error("create_commit", Json{{"path", repo.path()}, {"message", " \n\t\n"}}),
                  "Commit message cannot be empty");
        // There is no commit to amend yet, but the empty message is what gets reported.
        EXPECT_EQ(call_error("amend_commit", Json{{"path", repo.path()}, {"message", ""}}),
                  "Commit message cannot be empty");
        EXPECT_TRUE(recorder.calls().empty());
    }
    Json root = call_ok("create_commit", Json{{"path", repo.path()}, {"message", "Fix | parse | bars\n\nBody line"}});
    EXPECT_EQ(root["hash"], repo.rev("HEAD"));
    // The reply's message is the subject line alone, while get_head_commit_message returns the
    // body too.
    EXPECT_EQ(root["message"], "Fix | parse | bars");
    EXPECT_EQ(root["author"], "Test User");
    EXPECT_EQ(root["author_email"], "test@example.com");
    // A root commit has an empty array of parents, not null.
    EXPECT_EQ(root["parents"], Json::array());
    // Comparing vectors checks the order of the keys as well as their names.
    EXPECT_EQ(std::vector<std::string>({"hash", "short_hash", "message", "author", "author_email", "date", "parents"}),
              [&] {
                  std::vector<std::string> keys;
                  for (auto& [key, value] : root.items()) keys.push_back(key);
                  return keys;
              }());
    EXPECT_EQ(call_ok("get_head_commit_message", Json{{"path", repo.path()}}),
              (Json{{"hash", root["hash"]}, {"message", "Fix | parse | bars\n\nBody line"}}));

    // Amending the root leaves it a root, with no parents, but the new message gives it a new
    // hash. The blank lines at the front are dropped.
    Json amended = call_ok("amend_commit", Json{{"path", repo.path()}, {"message", "\n\nLeading blank lines"}});
    EXPECT_EQ(amended["parents"], Json::array());
    EXPECT_NE(amended["hash"], root["hash"]);
    EXPECT_EQ(call_ok("get_head_commit_message", Json{{"path", repo.path()}})["message"], "Leading blank lines");

    // A "|" in the author's name or address stays in its own field.
    Json barred;
    {
        // These variables override the configured author, and the block keeps them to this one
        // commit.
        ScopedEnv name("GIT_AUTHOR_NAME", "Ann | Lee");
        ScopedEnv email("GIT_AUTHOR_EMAIL", "ann|lee@example.com");
        repo.write("b.txt", "b\n");
        call_ok("stage_all", Json{{"path", repo.path()}});
        barred = call_ok("create_commit", Json{{"path", repo.path()}, {"message", "Bars | again"}});
    }
    EXPECT_EQ(barred["author"], "Ann | Lee");
    EXPECT_EQ(barred["author_email"], "ann|lee@example.com");
    EXPECT_EQ(barred["message"], "Bars | again");
    EXPECT_EQ(barred["parents"], Json({amended["hash"]}));

    // A commit that concludes a merge has both parents, in git's order.
    std::string base = repo.rev("HEAD");
    repo.branch("topic");
    repo.checkout("topic");
    std::string topic = repo.commit_file("t.txt", "t\n", "topic");
    repo.checkout("main");
    std::string main = repo.commit_file("m.txt", "m\n", "main");
    // Both branches have a commit of their own, otherwise git would fast-forward and leave no
    // merge to conclude. With --no-commit git notes the other parent, and the next commit picks it
    // up.
    repo.git({"merge", "--no-commit", "topic"});
    Json merge = call_ok("create_commit", Json{{"path", repo.path()}, {"message", "Merge topic"}});
    // The first parent is the branch merged into, the second the one merged.
    EXPECT_EQ(merge["parents"], Json({main, topic}));

    // With nothing staged git prints its status text instead of committing, and the error carries
    // that text; its first 9 characters are compared.
    EXPECT_EQ(call_error("create_commit", Json{{"path", repo.path()}, {"message", "nothing staged"}}).substr(0, 9),
              "On branch");
    TempRepo empty;
    // In a repository without commits HEAD points at nothing, so there is no message to load.
    EXPECT_FALSE(call("get_head_commit_message", Json{{"path", empty.path()}}).ok);
}

// Without user.name and user.email (and no guess allowed) git refuses to commit;
// the reply is marked so the page can say what to set.
TEST(GitOpsCommit, ACommitWithoutAnIdentityIsMarked) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "base");
    repo.write("a.txt", "b\n");
    call_ok("stage_all", Json{{"path", repo.path()}});
    // Stops git from making up an identity from the login and host names.
    repo.git({"config", "user.useConfigOnly", "true"});
    // Names a file in a fresh directory where none was written, so no global user.name or
    // user.email is found.
    ScopedEnv global("GIT_CONFIG_GLOBAL", (make_temp_dir("no-identity") / "gitconfig").string());
    // The variables are removed rather than set to something else, as git prefers them to its
    // configuration.
    ScopedEnv author_name("GIT_AUTHOR_NAME", std::nullopt);
    ScopedEnv author_email("GIT_AUTHOR_EMAIL", std::nullopt);
    ScopedEnv committer_name("GIT_COMMITTER_NAME", std::nullopt);
    ScopedEnv committer_email("GIT_COMMITTER_EMAIL", std::nullopt);
    // Git falls back on EMAIL for an address when nothing else gives one.
    ScopedEnv email("EMAIL", std::nullopt);
    for (const char* command : {"create_commit", "amend_commit"}) {
        std::string message = call_error(command, Json{{"path", repo.path()}, {"message", "Typed"}});
        EXPECT_TRUE(message.starts_with("IDENTITY_UNKNOWN: ")) << message;
        EXPECT_NE(message.find("Please tell me who you are"), std::string::npos) << message;
    }
    // Neither command may leave a trace: the one commit keeps its message, and the M in the first
    // column shows a.txt still staged.
    EXPECT_EQ(repo.git({"log", "--format=%s"}), "base\n");
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "M  a.txt\n");
}

// Entries are addressed by index and shift with every push and pop, so each index below depends on
// the steps before it.
TEST(GitOpsStash, PushesListsAndShowsEntries) {
    TempRepo repo;
    repo.write("src/a.txt", "a\n");
    repo.write("b.txt", "b\n");
    repo.commit("base");
    const Json at{{"path", repo.path()}};

    // Git itself ends with success when there is nothing to stash; the command turns that into an
    // error.
    EXPECT_EQ(call_error("stash_changes", Json{{"path", repo.path()}, {"includeUntracked", false}}),
              "No local changes to save");
    // Nothing to stash for this one file: said so, not replied as success.
    repo.write("b.txt", "b2\n");
    EXPECT_EQ(call_error("stash_file", Json{{"path", repo.path()}, {"filePath", "src/a.txt"}}),
              "No local changes to save");

    repo.write("src/a.txt", "a2\n");
    // Only the named file goes back to its committed text; the edit in b.txt stays in the working
    // tree.
    call_ok("stash_file", Json{{"path", repo.path()}, {"filePath", "src/a.txt"}});
    EXPECT_EQ(repo.read("src/a.txt"), "a\n");
    EXPECT_EQ(repo.read("b.txt"), "b2\n");

    repo.write("new.txt", "n\n");
    // Takes the remaining edit in b.txt and the untracked new.txt. This entry becomes index 0 and
    // pushes the src/a.txt one to index 1.
    call_ok("stash_changes", Json{{"path", repo.path()}, {"message", "with | bar"}, {"includeUntracked", true}});
    EXPECT_FALSE(std::filesystem::exists(repo.file("new.txt")));

    Json list = call_ok("list_stashes", at);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["index"], 0);
    // Git stores the text as "On main: with | bar"; the reply splits it into message and branch,
    // and the bar in the message survives.
    EXPECT_EQ(list[0]["message"], "with | bar");
    EXPECT_EQ(list[0]["branch"], "main");
    EXPECT_EQ(list[0]["hash"], repo.rev("stash@{0}"));
    EXPECT_EQ(list[1]["index"], 1);
    // A stashed file without a message of its own is labelled with its path.
    EXPECT_EQ(list[1]["message"], "Stash: src/a.txt");

    Json diff = call_ok("get_stash_diff", Json{{"path", repo.path()}, {"index", 0}});
    ASSERT_EQ(diff["files"].size(), 2u);  // b.txt and the untracked new.txt
    // b.txt has one line replaced, so 1 insertion and 1 deletion; new.txt adds 1 line. Together
    // that is 2 files, 2 insertions and 1 deletion.
    EXPECT_EQ(diff["stats"], Json({{"files_changed", 2}, {"insertions", 2}, {"deletions", 1}}));
    EXPECT_NE(call_error("get_stash_diff", Json{{"path", repo.path()}, {"index", 7}}), "");

    // Applying restores the file but keeps the entry, so the list still has two.
    call_ok("apply_stash", Json{{"path", repo.path()}, {"index", 1}});
    EXPECT_EQ(repo.read("src/a.txt"), "a2\n");
    EXPECT_EQ(call_ok("list_stashes", at).size(), 2u);
    // Clears the applied edit so the pop starts from a clean tree. Popping removes its entry, and
    // the src/a.txt one is left.
    call_ok("discard_all_changes", at);
    call_ok("pop_stash", at);  // no index: stash@{0}
    EXPECT_EQ(repo.read("new.txt"), "n\n");
    EXPECT_EQ(call_ok("list_stashes", at).size(), 1u);
    EXPECT_NE(call_error("drop_stash", Json{{"path", repo.path()}, {"index", 5}}), "");
}

// The amend rewrites only the commit whose message the box loaded: one made
// meanwhile in a terminal keeps its message, and the amend says why it did not run.
TEST(GitOpsCommit, AnAmendRefusesWhenHeadIsNoLongerTheCommitLoaded) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "First");
    Json loaded = call_ok("get_head_commit_message", Json{{"path", repo.path()}});
    // HEAD moves after the message was loaded, so the hash held in loaded is now that of the
    // parent.
    const std::string outside = repo.commit_file("b.txt", "b\n", "Made in a terminal");
    // Something is staged, so an amend that did run would have changed the terminal's commit.
    repo.write("c.txt", "c\n");
    repo.git({"add", "c.txt"});
    const Json amend{{"path", repo.path()}, {"message", "First, amended"}, {"expectedHead", loaded["hash"]}};

    EXPECT_EQ(call_error("amend_commit", amend),
              "The last commit is no longer the one whose message was loaded: a commit was made meanwhile. "
              "Nothing was amended; turn Amend off and on to load the last commit again.");
    EXPECT_EQ(repo.rev("HEAD"), outside);
    EXPECT_EQ(repo.git({"log", "-1", "--format=%s"}), "Made in a terminal\n");

    Json again = amend;
    // Loading again gives the hash of the terminal's commit, and with it the same amend goes
    // through.
    again["expectedHead"] = call_ok("get_head_commit_message", Json{{"path", repo.path()}})["hash"];
    Json amended = call_ok("amend_commit", again);
    EXPECT_EQ(amended["message"], "First, amended");
    // The amend replaced the terminal's commit instead of adding to it, so the parent is the first
    // commit.
    EXPECT_EQ(amended["parents"], Json({loaded["hash"]}));
}

}  // namespace
}  // namespace quorvane::testing
