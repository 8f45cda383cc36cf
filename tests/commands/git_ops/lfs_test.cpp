// Git LFS: status, tracking, pull from a file remote, and locks against the
// local lock server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/lfs_lock_server.hpp"

namespace quorvane::testing {
namespace {

// Drives the Git LFS commands against real repositories, a bare remote and a local lock server,
// checking both replies and what is left on disk. Requests go through at, which adds the
// repository path to a command's own arguments. The tracking tests follow patterns into
// .gitattributes and use the installed hooks as a sign that Git LFS ran. The pull and discard
// tests depend on whether an object is present locally, and the lock tests on which account the
// server sees.
Json at(const TempRepo& repo, Json extra = Json::object()) {
    Json args{{"path", repo.path()}};
    args.update(extra);
    return args;
}

TEST(GitOpsLfs, StatusAndTrackingPatterns) {
    TempRepo repo;
    repo.commit_file("readme.txt", "r\n", "base");
    repo.git({"lfs", "install", "--local"});
    Json status = call_ok("lfs_status", at(repo));
    EXPECT_EQ(status["installed"], true);
    // rfind with position 0 looks only at the start, so this is a prefix test that holds for any
    // installed version.
    EXPECT_EQ(status["version"].get<std::string>().rfind("git-lfs/", 0), 0u);
    EXPECT_EQ(status["repo_uses_lfs"], false);
    EXPECT_EQ(call_ok("lfs_track_patterns", at(repo)), Json::array());

    // The blanks around the pattern are trimmed; the list below holds plain "*.bin".
    call_ok("lfs_track", at(repo, {{"pattern", "  *.bin  "}}));
    call_ok("lfs_track", at(repo, {{"pattern", "assets/*.uasset"}}));
    EXPECT_EQ(call_ok("lfs_track_patterns", at(repo)), Json({"*.bin", "assets/*.uasset"}));
    EXPECT_EQ(call_ok("lfs_status", at(repo))["repo_uses_lfs"], true);
    call_ok("lfs_untrack", at(repo, {{"pattern", "*.bin"}}));
    EXPECT_EQ(call_ok("lfs_track_patterns", at(repo)), Json({"assets/*.uasset"}));

    // The last pattern carries a line break: written as is, it would add a second rule, "* -text",
    // that applies to every file.
    for (const char* bad : {"", "   ", "-x", "*.a\n* -text"})
        EXPECT_EQ(call_error("lfs_track", at(repo, {{"pattern", bad}})), "Invalid track pattern") << bad;
    EXPECT_EQ(call_error("lfs_untrack", at(repo, {{"pattern", "-x"}})), "Invalid track pattern");
    EXPECT_EQ(repo.read(".gitattributes").find("*.a\n"), std::string::npos);

    // Without Git LFS (or without git at all) the status says so and is not a failure.
    auto only_git = make_temp_dir("only-git");
    // The real git is looked up while PATH is still intact. The shell's output ends in a newline,
    // which has to go before the text can be a link target.
    std::string real_git = run_program({"sh", "-c", "command -v git"}, only_git).out;
    real_git.pop_back();
    std::filesystem::create_symlink(real_git, only_git / "git");
    const Json not_installed = Json::parse(R"({"installed":false,"version":null,"repo_uses_lfs":false})");
    // The first folder holds git but no git-lfs, the second path holds neither; both must give the
    // same reply.
    for (std::string path : {only_git.string(), std::string("/nonexistent")}) {
        ScopedEnv no_lfs("PATH", path);
        EXPECT_EQ(call_ok("lfs_status", at(repo)), not_installed) << path;
    }
}

// A pattern or an attributes file Git LFS would fail on, or follow out of the
// repository, is refused before Git LFS runs: no hook is installed, no file written.
TEST(GitOpsLfs, RefusedTrackingChangesNothing) {
    TempRepo outside_folder{"outside", false};
    outside_folder.write("attributes", "kept\n");
    const auto outside = outside_folder.file("attributes");
    // Lists the hooks apart from the .sample files git init may copy in, so anything returned was
    // installed later.
    auto hooks_of = [](const TempRepo& repo) {
        std::vector<std::string> hooks;
        for (const auto& entry : std::filesystem::directory_iterator(repo.file(".git/hooks")))
            if (!entry.path().string().ends_with(".sample")) hooks.push_back(entry.path().filename());
        return hooks;
    };
    // The parent steps come first, in the middle and with backslashes. The last pattern is one
    // character over the longest accepted, 4096.
    for (const std::string& bad : std::vector<std::string>{"../x", "sub/../../x", "a\\..\\..\\x", std::string(4097, 'a')}) {
        TempRepo repo;
        EXPECT_EQ(call_error("lfs_track", at(repo, {{"pattern", bad}})), "Invalid track pattern") << bad.substr(0, 20);
        EXPECT_EQ(call_error("lfs_untrack", at(repo, {{"pattern", bad}})), "Invalid track pattern");
        EXPECT_TRUE(hooks_of(repo).empty());
        EXPECT_FALSE(std::filesystem::exists(repo.file(".gitattributes")));
    }
    {
        TempRepo repo;
        // Writing through this link would change a file outside the repository, so that file's
        // text is checked afterwards as well.
        std::filesystem::create_symlink(outside, repo.file(".gitattributes"));
        EXPECT_EQ(call_error("lfs_track", at(repo, {{"pattern", "*.bin"}})),
                  "The repository's .gitattributes is a symbolic link; it was left unchanged. "
                  "Replace it with a plain file to track patterns.");
        EXPECT_TRUE(hooks_of(repo).empty());
        EXPECT_EQ(outside_folder.read("attributes"), "kept\n");
    }
    {
        TempRepo repo;
        // Opening a named pipe for reading normally blocks until a writer appears, so the command
        // has to refuse before anything opens it, or the test would hang.
        ASSERT_EQ(::mkfifo(repo.file(".gitattributes").c_str(), 0600), 0);
        EXPECT_EQ(call_error("lfs_track", at(repo, {{"pattern", "*.bin"}})),
                  "'.gitattributes' in this repository is a named pipe, socket or device, not a file, so git was not run");
        EXPECT_TRUE(hooks_of(repo).empty());
    }
    // An absolute path of this machine, outside the repository or inside it, names nothing Git LFS can track.
    const std::string absolute = outside_folder.path() + "/*.bin";
    for (const std::string& bad : {absolute, std::string("\\tmp\\x.bin")}) {
        TempRepo repo;
        const std::string shown = bad == absolute ? absolute : "\\tmp\\x.bin";
        EXPECT_EQ(call_error("lfs_track", at(repo, {{"pattern", bad}})),
                  "'" + shown +
                      "' is an absolute path of this machine; track patterns name files inside the repository, "
                      "relative to its top folder");
        EXPECT_TRUE(hooks_of(repo).empty());
        EXPECT_FALSE(std::filesystem::exists(repo.file(".gitattributes")));
    }
    {
        // A leading "/" that names the repository's own top folder is .gitattributes' anchor.
        TempRepo repo;
        repo.write("etc/readme.txt", "the repository's own etc\n");
        call_ok("lfs_track", at(repo, {{"pattern", "/etc/*.bin"}}));
        // The repository has no Content folder, yet the pattern is accepted: it need not match
        // anything that exists yet.
        call_ok("lfs_track", at(repo, {{"pattern", "/Content/*.uasset"}}));
        EXPECT_EQ(repo.read(".gitattributes"),
                  "/etc/*.bin filter=lfs diff=lfs merge=lfs -text\n/Content/*.uasset filter=lfs diff=lfs merge=lfs -text\n");
    }
    TempRepo repo;
    call_ok("lfs_track", at(repo, {{"pattern", std::string(4096, 'a')}}));
    // A successful track installs four hooks. This also shows that hooks_of would have seen them
    // in the refused cases above.
    EXPECT_EQ(hooks_of(repo).size(), 4u);
}

TEST(GitOpsLfs, PullsObjectsFromAFileRemote) {
    TempRepo repo;
    repo.git({"lfs", "install", "--local"});
    // Tracking comes before the commit so that big.bin passes through the LFS filter and git
    // stores only a pointer to it.
    repo.git({"lfs", "track", "*.bin"});
    std::string content(100000, 'x');
    repo.commit_file("big.bin", content, "add big");
    std::string remote = repo.make_bare_remote("origin");

    TempRepo clone = TempRepo::at(make_temp_dir("lfs-clone") / "work");
    // Skipping the smudge step leaves the pointer text in the work folder, so the later pull has
    // something to download.
    CommandRun cloned = run_program({"git", "clone", "-q", remote, clone.path()}, make_temp_dir("cwd"),
                                    {{"GIT_LFS_SKIP_SMUDGE", "1"}});
    ASSERT_EQ(cloned.exit_code, 0) << cloned.err;
    // Local configuration does not travel with a clone, so the filters are set up again here.
    clone.git({"lfs", "install", "--local"});
    // Proves the file is still a pointer; otherwise the final comparison could pass without the
    // pull doing anything.
    ASSERT_EQ(clone.read("big.bin").rfind("version https://git-lfs.github.com/spec/v1", 0), 0u);
    call_ok("lfs_pull", at(clone));
    EXPECT_EQ(clone.read("big.bin"), content);
}

TEST(GitOpsLfs, LocksMarkTheUsersOwnAsTheServerSaysSo) {
    LfsLockServer server;
    TempRepo repo;
    repo.git({"lfs", "install", "--local"});
    repo.git({"config", "lfs.url", server.lfs_url()});
    // The account that signs in is "alice"; the display name is something else.
    repo.git({"config", "user.name", "Alice Example"});
    // The leading "!" makes git run the helper as a shell snippet, so the sign-in needs no prompt.
    repo.git({"config", "credential.helper", "!f() { echo username=alice; echo password=secret; }; f"});
    repo.commit_file("a.bin", "a\n", "base");
    repo.commit_file("b.bin", "b\n", "more");

    EXPECT_EQ(call_ok("lfs_locks", at(repo)), Json::array());
    call_ok("lfs_lock", at(repo, {{"filePath", "a.bin"}}));
    server.add_lock("b.bin", "bob");
    Json locks = call_ok("lfs_locks", at(repo));
    // A hard stop, because the lines below index both entries.
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0]["path"], "a.bin");
    EXPECT_EQ(locks[0]["owner"], "alice");
    // The display name is "Alice Example", so this can only come from the server's view of the
    // account, not from user.name.
    EXPECT_EQ(locks[0]["is_mine"], true);
    EXPECT_EQ(locks[1]["path"], "b.bin");
    EXPECT_EQ(locks[1]["is_mine"], false);
    EXPECT_EQ(locks[1]["locked_at"], "2024-01-01T12:00:00Z");

    // A server that cannot verify: the user's name decides, byte for byte.
    server.verify_supported = false;
    // The owner "alice" is now compared with "Alice Example" and differs; once user.name is
    // "alice" the same lock counts as the user's own.
    EXPECT_EQ(call_ok("lfs_locks", at(repo))[0]["is_mine"], false);
    repo.git({"config", "user.name", "alice"});
    locks = call_ok("lfs_locks", at(repo));
    EXPECT_EQ(locks[0]["is_mine"], true);
    EXPECT_EQ(locks[1]["is_mine"], false);
    server.verify_supported = true;

    // Bob's lock stays without force. The forced call after it succeeds only because the lock is
    // still there.
    EXPECT_NE(call_error("lfs_unlock", at(repo, {{"filePath", "b.bin"}, {"force", false}})), "");
    call_ok("lfs_unlock", at(repo, {{"filePath", "b.bin"}, {"force", true}}));
    call_ok("lfs_unlock", at(repo, {{"filePath", "a.bin"}, {"force", false}}));
    EXPECT_EQ(call_ok("lfs_locks", at(repo)), Json::array());

    {
        // Both paths look like options and must be refused before any git process starts, which
        // the empty call list confirms.
        RecordingGit recorder;
        EXPECT_EQ(call_error("lfs_lock", at(repo, {{"filePath", "-x"}})), "Invalid file path");
        EXPECT_EQ(call_error("lfs_unlock", at(repo, {{"filePath", "-x"}, {"force", true}})), "Invalid file path");
        EXPECT_TRUE(recorder.calls().empty());
    }
    EXPECT_NE(call_error("lfs_lock", at(repo, {{"filePath", ""}})), "");
}

// git-lfs finds the lock to remove by asking the server for the path, form-encoded
// ("Content%2FHero+Asset.bin"); paths in folders and with spaces must unlock too.
TEST(GitOpsLfs, UnlocksByPathInAFolderAndWithSpaces) {
    LfsLockServer server;
    TempRepo repo;
    repo.git({"lfs", "install", "--local"});
    repo.git({"config", "lfs.url", server.lfs_url()});
    repo.git({"config", "credential.helper", "!f() { echo username=alice; echo password=secret; }; f"});
    // The second name has a space and a plus. In form encoding a space becomes "+" and a real plus
    // "%2B", so a server or client mixing them up would not find the lock.
    for (std::string file : {"Content/Hero.uasset", "Content/Hero Asset+1.uasset"}) {
        repo.commit_file(file, "x\n", "add " + file);
        call_ok("lfs_lock", at(repo, {{"filePath", file}}));
        // Exactly one lock also shows that the previous round's was removed.
        ASSERT_EQ(call_ok("lfs_locks", at(repo)).size(), 1u);
        call_ok("lfs_unlock", at(repo, {{"filePath", file}, {"force", false}}));
        EXPECT_EQ(call_ok("lfs_locks", at(repo)), Json::array()) << file;
    }
    // A lock held by someone else takes the forced route, which has to find the path in the same
    // way.
    server.add_lock("Maps/Level One.umap", "bob");
    repo.commit_file("Maps/Level One.umap", "m\n", "map");
    call_ok("lfs_unlock", at(repo, {{"filePath", "Maps/Level One.umap"}, {"force", true}}));
    EXPECT_EQ(call_ok("lfs_locks", at(repo)), Json::array());
}

// A Git LFS file whose object is gone is kept as it is by a discard, which says why.
TEST(GitOpsLfs, DiscardKeepsAFileWhoseObjectIsNotDownloaded) {
    TempRepo repo;
    repo.git({"lfs", "install", "--local"});
    repo.git({"lfs", "track", "*.bin"});
    repo.write("asset.bin", "the stored content\n");
    repo.write("plain.txt", "plain\n");
    repo.commit("add asset");
    // The commit kept only a pointer in git. With the local object gone and no remote set up, the
    // committed content cannot be restored.
    std::filesystem::remove_all(repo.file(".git/lfs/objects"));
    repo.write("asset.bin", "my edit\n");
    repo.write("plain.txt", "edited\n");
    for (const char* command : {"discard_file_changes", "discard_all_changes"}) {
        Json args = at(repo, {{"filePath", "asset.bin"}});
        const std::string error = call_error(command, args);
        EXPECT_TRUE(error.starts_with("Nothing was discarded: the content of asset.bin is stored in Git LFS")) << command << error;
        EXPECT_EQ(repo.read("asset.bin"), "my edit\n") << command;
        // plain.txt could have been restored, but discard_all_changes refuses as a whole rather
        // than discarding part of the files.
        EXPECT_EQ(repo.read("plain.txt"), "edited\n") << command;
    }
    // A file whose object is here discards as before.
    call_ok("discard_file_changes", at(repo, {{"filePath", "plain.txt"}}));
    EXPECT_EQ(repo.read("plain.txt"), "plain\n");
}

}  // namespace
}  // namespace quorvane::testing
