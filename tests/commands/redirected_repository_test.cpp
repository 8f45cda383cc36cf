// A repository whose own files point git at another folder: core.worktree
// (absolute or relative), a .git file or link naming another repository's git
// folder, a commondir naming another repository. Every command refuses it,
// saying where it leads, before git touches the other folder; a linked
// worktree and a submodule, whose git folders name them back, still open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// Each table entry alters a fresh repository so that git would be led elsewhere, and returns the
// text its refusal must contain. The parameterised test plants one entry, sends a list of reading
// and writing commands at the result, and compares the other repository with a snapshot taken
// beforehand. The snapshot has to precede the planting, or damage done by planting would pass as
// the starting state. The single tests after it mostly cover the opposite side: layouts that also
// point away from a plain .git folder but belong to the opened folder, and so must keep working.
struct Redirect {
    const char* name;
    // Turns `repo` into one that leads to `victim`; returns the text the refusal must hold.
    std::function<std::string(const TempRepo& repo, const TempRepo& victim)> plant;
};

// Status gives names and states but not contents, so kept.txt is read as well, and ls-files -s
// adds the mode and blob id of each index entry. Staging, committing or discarding in the victim
// would change at least one of the three.
std::string snapshot(const TempRepo& victim) {
    std::string all = victim.git({"status", "--porcelain", "--untracked-files=all"}) + victim.read("kept.txt");
    all += victim.git({"ls-files", "-s"});
    return all;
}

const Redirect redirects[] = {
    {"AbsoluteWorkTree",
     [](const TempRepo& repo, const TempRepo& victim) {
         repo.git({"config", "core.worktree", victim.path()});
         return "core.worktree";
     }},
    {"RelativeWorkTree",
     [](const TempRepo& repo, const TempRepo& victim) {
         // Git reads a relative core.worktree from the git folder, not from the folder above it,
         // so the path is worked out from .git. For siblings /t/a and /t/b it is "../../b".
         fs::path relative = fs::relative(victim.path(), fs::path(repo.path()) / ".git");
         repo.git({"config", "core.worktree", relative.string()});
         return "core.worktree";
     }},
    {"WorkTreeThatIsMissing",
     [](const TempRepo& repo, const TempRepo&) {
         // From .git, the first ".." is the repository folder and the second its parent, so this
         // names a sibling that the test does not create.
         repo.git({"config", "core.worktree", "../../nowhere"});
         return "nowhere";
     }},
    {"ForeignGitFile",
     [](const TempRepo& repo, const TempRepo& victim) {
         // The git folder has to go first, because a file cannot be opened for writing where a
         // directory stands.
         fs::remove_all(repo.file(".git"));
         std::ofstream(repo.file(".git")) << "gitdir: " << victim.path() << "/.git\n";
         return victim.path() + "/.git";
     }},
    {"ForeignGitLink",
     [](const TempRepo& repo, const TempRepo& victim) {
         fs::remove_all(repo.file(".git"));
         fs::create_symlink(fs::path(victim.path()) / ".git", repo.file(".git"));
         return victim.path() + "/.git";
     }},
    {"ForeignCommonDir",
     [](const TempRepo& repo, const TempRepo& victim) {
         // With this file git takes objects, refs and config from the named folder, while HEAD and
         // the index stay in the repository's own .git.
         std::ofstream(repo.file(".git/commondir")) << victim.path() << "/.git\n";
         return victim.path() + "/.git";
     }},
    {"AlternatesOutside",
     [](const TempRepo& repo, const TempRepo& victim) {
         fs::create_directories(repo.file(".git/objects/info"));
         // Git skips alternates lines that start with "#", so the refusal has to come from the
         // second line.
         std::ofstream(repo.file(".git/objects/info/alternates")) << "# lent\n" << victim.path() << "/.git/objects\n";
         return "takes its objects also from '" + victim.path() + "/.git/objects'";
     }},
    {"AlternatesOutsideQuotedAndRelative",
     [](const TempRepo& repo, const TempRepo& victim) {
         // Git resolves a relative alternate from the objects folder and unquotes a path in double
         // quotes. The expected text is the absolute path, so both steps must happen before the
         // refusal is worded.
         fs::path relative = fs::relative(fs::path(victim.path()) / ".git" / "objects", repo.file(".git/objects"));
         std::ofstream(repo.file(".git/objects/info/alternates")) << "\"" << relative.string() << "\"\n";
         return victim.path() + "/.git/objects";
     }},
    {"RefsLinkedOutside",
     [](const TempRepo& repo, const TempRepo& victim) {
         fs::remove_all(repo.file(".git/refs"));
         fs::create_symlink(fs::path(victim.path()) / ".git" / "refs", repo.file(".git/refs"));
         return victim.path() + "/.git/refs";
     }},
};

class RedirectedRepository : public ::testing::TestWithParam<Redirect> {};

TEST_P(RedirectedRepository, IsRefusedByEveryCommandAndTheOtherFolderIsUntouched) {
    TempRepo victim("victim");
    victim.commit_file("kept.txt", "the victim's own\n", "victim");
    // One uncommitted edit and one untracked file give discard_all_changes something to destroy
    // and stage_all something to add, should either reach the victim.
    victim.write("kept.txt", "changed, not committed\n");
    victim.write("untracked.txt", "the victim's untracked file\n");
    TempRepo repo("opened");
    repo.commit_file("kept.txt", "the opened folder's\n", "opened");
    const std::string before = snapshot(victim);
    const std::string where = GetParam().plant(repo, victim);

    const std::string p = repo.path();
    // The calls run in turn on one planted repository, so a command that got through could also
    // affect those after it.
    const std::pair<const char*, Json> calls[] = {
        {"open_repository", {{"path", p}}},
        {"get_repo_info", {{"path", p}}},
        {"get_working_dir_status", {{"path", p}}},
        {"get_local_changes_diff", {{"path", p}, {"scope", "all"}}},
        {"stage_all", {{"path", p}}},
        {"discard_all_changes", {{"path", p}}},
        {"discard_file_changes", {{"path", p}, {"filePath", "kept.txt"}}},
        {"create_commit", {{"path", p}, {"message", "planted"}}},
        {"repo_grep", {{"repoPath", p}, {"pattern", "victim"}}},
    };
    for (const auto& [command, args] : calls) {
        std::string error = call_error(command, args);
        // Failing is not enough: an error that does not say where the repository leads fails the
        // test too.
        EXPECT_NE(error.find(where), std::string::npos) << command << ": " << error;
    }
    EXPECT_EQ(snapshot(victim), before);
    // The snapshot holds this file's name but not its contents, so they are compared separately.
    EXPECT_EQ(victim.read("untracked.txt"), "the victim's untracked file\n");
}

// The generator supplies the suffix of each test name; gtest needs these to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Leads, RedirectedRepository, ::testing::ValuesIn(redirects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RedirectedRepository, AlternatesInsideTheFolderStillOpen) {
    TempRepo repo("lending");
    repo.commit_file("kept.txt", "kept\n", "first");
    fs::create_directories(repo.file("vendor"));
    repo.git({"init", "-q", "--bare", repo.file("vendor/store").string()});
    // The alternate is an absolute path, as in the refused case; the difference is that it lies
    // below the repository folder.
    std::ofstream(repo.file(".git/objects/info/alternates")) << repo.file("vendor/store/objects").string() << "\n";
    EXPECT_TRUE(call("get_repo_info", {{"path", repo.path()}}).ok);
}

TEST(RedirectedRepository, AWorkTreeSetToTheFolderItselfStillOpens) {
    TempRepo repo("self");
    repo.commit_file("a.txt", "a\n", "first");
    // Taken from .git, ".." is the repository folder itself; the absolute form of the same folder
    // is tried next.
    repo.git({"config", "core.worktree", ".."});
    EXPECT_EQ(call_ok("get_repo_info", {{"path", repo.path()}})["is_dirty"], false);
    repo.git({"config", "core.worktree", repo.path()});
    EXPECT_EQ(call_ok("get_repo_info", {{"path", repo.path()}})["is_dirty"], false);
}

TEST(RedirectedRepository, ALinkedWorktreeAndASubmoduleStillOpenAndWorkOnTheirOwnFolder) {
    git_test_environment();
    TempRepo main("main");
    main.commit_file("a.txt", "a\n", "first");
    fs::path linked = make_temp_dir("linked") / "tree";
    main.git({"worktree", "add", "-b", "side", linked.string()});
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // stage_all runs.
    std::ofstream(linked / "new.txt") << "in the linked worktree\n";
    call_ok("stage_all", {{"path", linked.string()}});
    // "A" in the first column and a blank in the second mean added to the index with no later
    // edit. The main folder's empty status then shows that its own index was not used.
    EXPECT_NE(TempRepo::at(linked).git({"status", "--porcelain"}).find("A  new.txt"), std::string::npos);
    EXPECT_EQ(main.git({"status", "--porcelain"}), "");
    EXPECT_EQ(call_ok("get_repo_info", {{"path", linked.string()}})["current_branch"], "side");

    TempRepo library("library");
    library.commit_file("lib.txt", "lib\n", "lib");
    // Git can refuse to clone a submodule from a local path, so the file protocol is allowed for
    // this one command.
    main.git({"-c", "protocol.file.allow=always", "submodule", "add", library.path(), "sub"});
    main.commit("add the submodule");
    const std::string sub = main.path() + "/sub";
    // Makes sure the submodule really has a .git file leading elsewhere, or the checks below would
    // prove nothing.
    EXPECT_TRUE(fs::is_regular_file(fs::path(sub) / ".git"));
    EXPECT_EQ(call_ok("get_repo_info", {{"path", sub}})["is_dirty"], false);
    std::ofstream(fs::path(sub) / "lib.txt") << "changed in the submodule\n";
    EXPECT_EQ(call_ok("get_repo_info", {{"path", sub}})["is_dirty"], true);
    call_ok("discard_all_changes", {{"path", sub}});
    EXPECT_EQ(TempRepo::at(sub).read("lib.txt"), "lib\n");
    EXPECT_EQ(call_ok("get_repo_info", {{"path", main.path()}})["is_dirty"], false);
}

TEST(RedirectedRepository, ASeparateGitFolderThatDoesNotNameItsFolderIsRefused) {
    git_test_environment();
    fs::path folder = make_temp_dir("separate") / "tree";
    fs::path git_dir = make_temp_dir("separate-git") / "store";
    // The program runs in the parent because git has yet to create the folder itself.
    run_program({"git", "init", "--separate-git-dir", git_dir.string(), folder.string()}, folder.parent_path());
    EXPECT_NE(call_error("open_repository", {{"path", folder.string()}}).find(git_dir.string()), std::string::npos);
    // Naming the folder as its work tree makes it the folder's own again.
    run_program({"git", "config", "core.worktree", folder.string()}, folder);
    call_ok("open_repository", {{"path", folder.string()}});
}

}  // namespace
}  // namespace quorvane::testing
