// The index file's gitlinks against git's own listing of the index.
#include "git/index_gitlinks.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/git_fixture.hpp"

namespace quorvane::git {
namespace {

using testing::TempRepo;

std::vector<std::string> listed_gitlinks(const TempRepo& repo) {
    std::vector<std::string> links;
    const std::string listing = repo.git({"ls-files", "--stage", "-z"});
    std::size_t at = 0;
    while (at < listing.size()) {
        const auto end = listing.find('\0', at);
        const std::string record = listing.substr(at, end - at);
        at = end + 1;
        const std::string path = record.substr(record.find('\t') + 1);
        if (record.starts_with("160000 ") && (links.empty() || links.back() != path)) links.push_back(path);
    }
    return links;
}

// Generated: indexes of random shapes written by git (regular files, links,
// gitlinks, conflicted gitlinks, intent-to-add and skip-worktree entries, names
// sharing long prefixes and names longer than the flags' twelve bits, the cache
// tree and untracked cache extensions) in each index version and with each
// object format: the gitlinks read from the file are git's own, in its order.
TEST(IndexGitlinks, AreGitsOwnInEveryIndexShape) {
    const char* formats[] = {"sha1", "sha256"};
    for (unsigned seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&](unsigned below) { return random() % below; };
        TempRepo repo("repo", false);
        repo.git({"init", "-q", std::string("--object-format=") + formats[seed % 2]});
        repo.commit_file("tracked.txt", "one\n", "base");
        const std::string blob = repo.rev(":tracked.txt");
        const std::string commit = repo.rev("HEAD");
        std::string info;
        for (unsigned i = 0, n = 20 + pick(200); i < n; ++i) {
            std::string path = "dir" + std::to_string(pick(4)) + "/";
            if (pick(10) == 0) path += std::string(250, 'a') + "/" + std::string(250, 'b') + "/";
            if (pick(30) == 0)
                for (int deep = 0; deep < 17; ++deep) path += std::string(250, static_cast<char>('c' + deep % 20)) + "/";
            path += "file" + std::to_string(i) + (pick(3) == 0 ? " with space" : "") + (pick(5) == 0 ? "\xc3\xa9" : "");
            const unsigned kind = pick(12);
            if (kind == 0) {
                info += "160000 " + commit + " 0\t" + path + "\n";
            } else if (kind == 1) {
                for (int stage = 1; stage <= 3; ++stage) info += "160000 " + commit + " " + std::to_string(stage) + "\t" + path + "-conflict\n";
            } else {
                info += std::string(kind == 2 ? "120000 " : "100644 ") + blob + " 0\t" + path + "\n";
            }
        }
        repo.write(".git/entries", info);
        ASSERT_EQ(testing::run_program({"sh", "-c", "git update-index --index-info < .git/entries"}, repo.path()).exit_code, 0);
        repo.write("new.txt", "new\n");
        if (pick(2) == 0) repo.git({"add", "-N", "--", "new.txt"});
        if (pick(2) == 0) repo.git({"update-index", "--skip-worktree", "tracked.txt"});
        if (pick(2) == 0) repo.git({"-c", "core.untrackedCache=true", "status", "--porcelain"});
        const std::string version = std::to_string(2 + pick(3));
        repo.git({"update-index", "--index-version", version});
        SCOPED_TRACE("version " + version);
        const std::string index_file = repo.file(".git/index").string();
        EXPECT_EQ(index_gitlinks(index_file), listed_gitlinks(repo));
        // The file rewritten is read again, not taken from what was kept.
        repo.git({"update-index", "--add", "--cacheinfo", "160000," + commit + ",zz-added"});
        auto after = listed_gitlinks(repo);
        EXPECT_EQ(index_gitlinks(index_file), after);
        ASSERT_FALSE(after.empty());
    }
}

// What is not read here is left to git: a split index, whose entries are in
// another file.
TEST(IndexGitlinks, LeavesToGitWhatItDoesNotRead) {
    TempRepo repo;
    repo.commit_file("a.txt", "a\n", "base");
    repo.git({"update-index", "--add", "--cacheinfo", "160000," + repo.rev("HEAD") + ",sub"});
    const std::string whole = repo.read(".git/index");
    ASSERT_EQ(parse_index_gitlinks(whole), std::vector<std::string>{"sub"});
    // A cut file is read only within its bytes; one that still looks whole (its
    // extensions cut away) is git's to refuse.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        auto cut = parse_index_gitlinks(std::string_view(whole).substr(0, length));
        if (cut) {
            EXPECT_EQ(*cut, std::vector<std::string>{"sub"}) << length;
        }
    }
    EXPECT_EQ(index_gitlinks(repo.file(".git/no-such-index").string()), std::vector<std::string>{});

    repo.git({"update-index", "--split-index"});
    EXPECT_FALSE(index_gitlinks(repo.file(".git/index").string()));
}

}  // namespace
}  // namespace quorvane::git
