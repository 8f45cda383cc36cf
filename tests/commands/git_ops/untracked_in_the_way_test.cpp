// Untracked files standing where a deleted tracked file would be written back:
// a folder "a.txt/" of new files where the file a.txt was, or a new file "d"
// where the folder of the tracked d/f.txt was. Discard, stash and a hard reset
// keep them (and say so) instead of letting git remove them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

struct Shapes {
    TempRepo repo;
    Shapes() {
        repo.write("a.txt", "tracked a\n");
        repo.write("d/f.txt", "tracked f\n");
        repo.write("b.txt", "tracked b\n");
        repo.commit("base");
        // A folder for a file, and a file for a folder.
        repo.remove("a.txt");
        repo.write("a.txt/inside.txt", "mine\n");
        fs::remove_all(repo.file("d"));
        repo.write("d", "mine too\n");
        repo.write("b.txt", "edited b\n");
    }
    Json at(Json extra = Json::object()) const {
        Json args{{"path", repo.path()}};
        args.update(extra);
        return args;
    }
    void expect_kept() const {
        EXPECT_EQ(repo.read("a.txt/inside.txt"), "mine\n");
        EXPECT_EQ(repo.read("d"), "mine too\n");
    }
};

TEST(GitOpsUntrackedInTheWay, ListsWhatADiscardWouldDelete) {
    Shapes w;
    Json all = call_ok("list_untracked_in_the_way", w.at());
    EXPECT_EQ(all, Json::parse(R"([{"path":"a.txt","untracked":["a.txt/inside.txt"]},
                                   {"path":"d/f.txt","untracked":["d"]}])"));
    EXPECT_EQ(call_ok("list_untracked_in_the_way", w.at({{"filePath", "d/f.txt"}})),
              Json::parse(R"([{"path":"d/f.txt","untracked":["d"]}])"));
    EXPECT_EQ(call_ok("list_untracked_in_the_way", w.at({{"filePath", "b.txt"}})), Json::array());
}

TEST(GitOpsUntrackedInTheWay, DiscardAllKeepsThemAndDiscardsTheRest) {
    Shapes w;
    EXPECT_EQ(call_ok("discard_all_changes", w.at()), nullptr);
    w.expect_kept();
    EXPECT_EQ(w.repo.read("b.txt"), "tracked b\n");
    // Nothing in the way: the whole tree is restored as before.
    fs::remove_all(w.repo.file("a.txt"));
    fs::remove(w.repo.file("d"));
    call_ok("discard_all_changes", w.at());
    EXPECT_EQ(w.repo.read("a.txt"), "tracked a\n");
    EXPECT_EQ(w.repo.read("d/f.txt"), "tracked f\n");
}

TEST(GitOpsUntrackedInTheWay, OneFileIsRefusedBothWays) {
    Shapes w;
    for (const char* file : {"a.txt", "d/f.txt"}) {
        std::string refusal = call_error("discard_file_changes", w.at({{"filePath", file}}));
        EXPECT_TRUE(refusal.starts_with("Nothing was restored: untracked files stand where " + std::string(file))) << refusal;
    }
    // The refusal names each kept file with the tracked path it stands in the way of, for the page to word.
    EXPECT_NE(call_error("discard_file_changes", w.at({{"filePath", "a.txt"}}))
                  .find(R"({"path":"a.txt","untracked":["a.txt/inside.txt"]})"),
              std::string::npos);
    EXPECT_NE(call_error("discard_file_changes", w.at({{"filePath", "d/f.txt"}})).find(R"({"path":"d/f.txt","untracked":["d"]})"),
              std::string::npos);
    // A hunk of the deleted file cannot be written over the folder either.
    call_command("discard_hunk", w.at({{"filePath", "a.txt"}, {"hunkIndex", 0}, {"expectedHeader", nullptr}}));
    w.expect_kept();
}

TEST(GitOpsUntrackedInTheWay, StashAndHardResetAreRefused) {
    Shapes w;
    std::string head = w.repo.rev("HEAD");
    EXPECT_TRUE(call_error("stash_changes", w.at({{"message", nullptr}, {"includeUntracked", false}}))
                    .starts_with("Nothing was stashed"));
    EXPECT_TRUE(call_error("stash_file", w.at({{"filePath", "a.txt"}})).starts_with("Nothing was stashed"));
    EXPECT_TRUE(call_error("reset_to_commit", w.at({{"commitHash", head}, {"mode", "hard"}}))
                    .starts_with("Nothing was reset"));
    w.expect_kept();
    EXPECT_EQ(w.repo.git({"stash", "list"}), "");
    // A stash of a file nothing stands in the way of still works.
    EXPECT_EQ(call_ok("stash_file", w.at({{"filePath", "b.txt"}})), nullptr);
    EXPECT_EQ(w.repo.read("b.txt"), "tracked b\n");
}

// Content git keeps nowhere, in every shape, at a path the next step writes from
// git: a hard reset to a commit that tracks the path, a stash of a staged removal
// (which writes HEAD's file back), a checkout of and a merge with a branch that tracks it,
// a pull (fast-forward, merging, rebasing) of commits that track it. Each step is refused or leaves every
// byte in place, and a refusal names what it keeps.
TEST(GitOpsUntrackedInTheWay, NoShapeOfContentOutsideGitIsWrittenOverByAStepThatWritesFromGit) {
    struct Shape {
        const char* name;
        bool nested_only;
        // Places the content at `path` (below its folder `folder`); returns what must stay, path -> bytes.
        std::map<std::string, std::string> (*place)(const TempRepo&, const std::string& path, const std::string& folder);
    };
    const Shape shapes[] = {
        {"untracked file", false, [](const TempRepo& r, const std::string& p, const std::string&) {
             r.write(p, "mine\n");
             return std::map<std::string, std::string>{{p, "mine\n"}};
         }},
        {"ignored file", false, [](const TempRepo& r, const std::string& p, const std::string&) {
             std::ofstream(r.file(".git/info/exclude")) << "*.env\n";
             r.write(p, "MY_SECRET=1\n");
             return std::map<std::string, std::string>{{p, "MY_SECRET=1\n"}};
         }},
        {"link", false, [](const TempRepo& r, const std::string& p, const std::string&) {
             fs::create_directories(r.file(p).parent_path());
             fs::create_symlink("somewhere/else", r.file(p));
             return std::map<std::string, std::string>{{p, "-> somewhere/else"}};
         }},
        {"folder of untracked and ignored files", false, [](const TempRepo& r, const std::string& p, const std::string&) {
             std::ofstream(r.file(".git/info/exclude")) << "*.secret\n";
             r.write(p + "/notes.txt", "notes\n");
             r.write(p + "/key.secret", "key\n");
             return std::map<std::string, std::string>{{p + "/notes.txt", "notes\n"}, {p + "/key.secret", "key\n"}};
         }},
        {"file where its folder goes", true, [](const TempRepo& r, const std::string&, const std::string& folder) {
             r.write(folder, "a file of mine\n");
             return std::map<std::string, std::string>{{folder, "a file of mine\n"}};
         }},
    };
    auto read_back = [](const TempRepo& r, const std::string& p) {
        std::error_code ec;
        if (fs::is_symlink(r.file(p), ec)) return "-> " + fs::read_symlink(r.file(p), ec).string();
        return fs::is_regular_file(r.file(p), ec) ? r.read(p) : std::string("(gone)");
    };
    // A clone of a remote whose main gains the path meanwhile; diverged when the
    // clone has a commit of its own.
    auto clone_behind = [](const std::string& path, bool diverged) {
        TempRepo upstream;
        upstream.commit_file("base.txt", "base\n", "Base");
        const std::string bare = upstream.make_bare_remote("origin");
        TempRepo clone = TempRepo::at(make_temp_dir("clone") / "work");
        run_program({"git", "clone", "-q", bare, clone.path()}, make_temp_dir("cwd"));
        upstream.commit_file(path, "the remote's text\n", "Track it upstream");
        upstream.git({"push", "-q", "origin", "main"});
        if (diverged) clone.commit_file("mine.txt", "mine\n", "Mine");
        return clone;
    };
    const std::map<std::string, std::string> commands = {
        {"reset", "reset_to_commit"},       {"stash", "stash_changes"},     {"checkout", "checkout_branch"},
        {"merge", "merge_branch"},          {"fast-forward pull", "git_pull"}, {"merging pull", "git_pull"},
        {"rebasing pull", "git_pull"}};
    for (const auto& shape : shapes)
        for (const std::string folder : {"", "conf"})
            for (const auto& [action, command] : commands) {
                if (shape.nested_only && folder.empty()) continue;
                SCOPED_TRACE(std::string(shape.name) + " at " + (folder.empty() ? "the top" : folder) + ", " + action);
                const std::string path = folder.empty() ? "local.env" : folder + "/local.env";
                const bool pull = action.ends_with("pull");
                TempRepo repo = pull ? clone_behind(path, action != "fast-forward pull") : TempRepo();
                Json args{{"path", repo.path()}};
                if (pull) {
                    if (action != "fast-forward pull") args["mode"] = action == "merging pull" ? "merge" : "rebase";
                } else if (action == "reset") {
                    repo.commit_file("base.txt", "base\n", "Base");
                    const std::string base = repo.rev("HEAD");
                    const std::string target = repo.commit_file(path, "the commit's text\n", "Track it");
                    repo.git({"reset", "-q", "--hard", base});
                    args.update({{"commitHash", target}, {"mode", "hard"}});
                } else if (action == "checkout" || action == "merge") {
                    repo.commit_file("base.txt", "base\n", "Base");
                    repo.branch("other");
                    repo.checkout("other");
                    repo.commit_file(path, "the branch's text\n", "Track it there");
                    repo.checkout("main");
                    if (!folder.empty() && fs::exists(repo.file(folder)) && fs::is_empty(repo.file(folder))) fs::remove(repo.file(folder));
                    args.update({{"branchName", "other"}});
                } else {
                    repo.commit_file("base.txt", "base\n", "Base");
                    repo.commit_file(path, "the commit's text\n", "Track it");
                    repo.git({"rm", "-q", "--cached", path});
                    fs::remove(repo.file(path));
                    if (!folder.empty() && fs::is_empty(repo.file(folder))) fs::remove(repo.file(folder));
                    args.update({{"message", nullptr}, {"includeUntracked", false}});
                }
                const std::string head = repo.rev("HEAD");
                const auto kept = shape.place(repo, path, folder);
                auto reply = call_command(command, args);
                for (const auto& [file, bytes] : kept) EXPECT_EQ(read_back(repo, file), bytes) << file;
                if (!reply.ok) {
                    for (const auto& [file, bytes] : kept) EXPECT_NE(reply.error().find(file), std::string::npos) << reply.error();
                    if (pull) {
                        EXPECT_EQ(repo.rev("HEAD"), head) << "a refused pull moves nothing";
                    }
                }
            }
}

// A pull with nothing in the way still joins what it fetched, and one that is
// refused goes through once the file is moved.
TEST(GitOpsUntrackedInTheWay, APullGoesThroughOnceTheFileInTheWayIsMoved) {
    TempRepo upstream;
    upstream.commit_file("base.txt", "base\n", "Base");
    const std::string bare = upstream.make_bare_remote("origin");
    TempRepo clone = TempRepo::at(make_temp_dir("clone") / "work");
    run_program({"git", "clone", "-q", bare, clone.path()}, make_temp_dir("cwd"));
    upstream.commit_file(".env", "FROM_REMOTE=1\n", "Track .env");
    upstream.git({"push", "-q", "origin", "main"});
    clone.write(".gitignore", ".env\n");
    clone.write(".env", "MY_SECRET=1\n");
    const Json named{{"path", clone.path()}, {"remote", "origin"}, {"branch", "main"}};
    std::string refusal = call_error("git_pull", named);
    EXPECT_TRUE(refusal.starts_with("Nothing was pulled")) << refusal;
    EXPECT_NE(refusal.find(".env"), std::string::npos) << refusal;
    EXPECT_EQ(clone.read(".env"), "MY_SECRET=1\n");
    fs::rename(clone.file(".env"), clone.file("env.mine"));
    EXPECT_EQ(call_ok("git_pull", named), nullptr);
    EXPECT_EQ(clone.read(".env"), "FROM_REMOTE=1\n");
    EXPECT_EQ(clone.rev("HEAD"), upstream.rev("HEAD"));
}

}  // namespace
}  // namespace quorvane::testing
