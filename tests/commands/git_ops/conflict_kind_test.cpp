// A conflicted entry of the status carries git's own pair of unmerged codes, so
// the row can say what kind of conflict it is.
#include <gtest/gtest.h>

#include <map>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// Path to XY of git's own unmerged ("u") entries of a porcelain v2 status.
std::map<std::string, std::string> unmerged_pairs_of_git(const TempRepo& repo) {
    std::string out = repo.git({"status", "--porcelain=v2", "-z"});
    std::map<std::string, std::string> pairs;
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = out.find('\0', start);
        if (end == std::string::npos) end = out.size();
        std::string entry = out.substr(start, end - start);
        start = end + 1;
        if (!entry.starts_with("u ")) continue;
        // u XY sub m1 m2 m3 mW h1 h2 h3 path: the path follows the tenth space.
        std::size_t at = 0;
        for (int i = 0; i < 10 && at != std::string::npos; ++i) at = entry.find(' ', at + 1);
        pairs[entry.substr(at + 1)] = entry.substr(2, 2);
    }
    return pairs;
}

TEST(ConflictKind, IsGitsUnmergedPairForEveryKindOfConflict) {
    TempRepo repo;
    const std::string lines = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\n";
    // Each file its own text, so git pairs no deletion with another file's rename.
    auto text = [&](const std::string& file) { return file + "\n" + lines; };
    for (const char* file : {"both.txt", "deleted-by-them.txt", "deleted-by-us.txt", "renamed.txt"}) repo.write(file, text(file));
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    repo.write("both.txt", text("both.txt") + "theirs\n");
    repo.remove("deleted-by-them.txt");
    repo.write("deleted-by-us.txt", text("deleted-by-us.txt") + "theirs\n");
    repo.write("added.txt", "theirs\n");
    repo.git({"mv", "renamed.txt", "their-name.txt"});
    repo.commit("topic");
    repo.checkout("main");
    repo.write("both.txt", text("both.txt") + "ours\n");
    repo.write("deleted-by-them.txt", text("deleted-by-them.txt") + "ours\n");
    repo.remove("deleted-by-us.txt");
    repo.write("added.txt", "ours\n");
    repo.git({"mv", "renamed.txt", "our-name.txt"});
    repo.commit("main");
    EXPECT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);

    const std::map<std::string, std::string> expected = {
        {"both.txt", "UU"},   {"deleted-by-them.txt", "UD"}, {"deleted-by-us.txt", "DU"}, {"added.txt", "AA"},
        {"renamed.txt", "DD"}, {"our-name.txt", "AU"},        {"their-name.txt", "UA"},
    };
    EXPECT_EQ(unmerged_pairs_of_git(repo), expected);  // the repository holds every kind
    // The file both sides renamed is one row, at our name, naming where it was and
    // where each side put it; git's other two entries of it are that row's.
    std::map<std::string, std::string> expected_rows = expected;
    expected_rows.erase("renamed.txt");
    expected_rows.erase("their-name.txt");
    std::map<std::string, std::string> shown;
    Json status = call_ok("get_working_dir_status", Json{{"path", repo.path()}});
    for (const auto& entry : status["conflicted"]) {
        shown[entry["path"].get<std::string>()] = entry["conflict"].get<std::string>();
        if (entry["path"] != "our-name.txt") EXPECT_FALSE(entry.contains("renames")) << entry.dump();
        else EXPECT_EQ(entry["renames"], Json::parse(R"([{"from":"renamed.txt","ours":"our-name.txt","theirs":"their-name.txt"}])"));
    }
    EXPECT_EQ(shown, expected_rows);
    for (const char* list : {"staged", "unstaged"})
        for (const auto& entry : status[list]) EXPECT_FALSE(entry.contains("conflict")) << entry.dump();
}

}  // namespace
}  // namespace quorvane::testing
