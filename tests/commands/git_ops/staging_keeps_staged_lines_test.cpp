// A staged line that is in no commit and no longer in the working file exists in the
// index alone. A hunk unstaged or staged over it, or a file staged over it, would
// drop it: the write is refused, naming the file, until the call names the file
// among those the user agreed to lose; a write that takes only lines kept elsewhere
// (in HEAD or on disk) runs at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

// Twenty numbered lines, with the given lines replaced: changes at 2 and 15 are hunks of their own.
std::string numbered_lines(std::vector<std::pair<int, std::string>> replaced = {}) {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        std::string line = "line " + std::to_string(i);
        for (const auto& [at, with] : replaced)
            if (at == i) line = with;
        text += line + "\n";
    }
    return text;
}

struct HunkCase {
    const char* what;
    std::optional<std::string> committed;  // nullopt: the file is new in the index
    std::string staged, working;
    const char* command;  // "stage_hunk" or "unstage_hunk"
    int hunk;
    bool drops;
};

TEST(GitOpsStagedLines, AHunkThatTakesStagedLinesKeptNowhereElseIsRefusedUntilAgreed) {
    const std::string base = numbered_lines();
    const std::string s2 = numbered_lines({{2, "staged 2"}});
    const std::vector<HunkCase> cases = {
        {"unstage of a staged line edited again on disk", base, s2, numbered_lines({{2, "working 2"}}), "unstage_hunk", 0, true},
        {"unstage of a staged line deleted on disk", base, s2, numbered_lines({{2, ""}}).replace(7, 1, ""), "unstage_hunk", 0, true},
        {"unstage of a staged line still on disk, the file edited elsewhere", base, s2,
         numbered_lines({{2, "staged 2"}, {15, "working 15"}}), "unstage_hunk", 0, false},
        {"unstage of the staged hunk the disk kept, beside one it did not", base, numbered_lines({{2, "staged 2"}, {15, "staged 15"}}),
         numbered_lines({{2, "staged 2"}, {15, "working 15"}}), "unstage_hunk", 0, false},
        {"unstage of the staged hunk the disk did not keep", base, numbered_lines({{2, "staged 2"}, {15, "staged 15"}}),
         numbered_lines({{2, "staged 2"}, {15, "working 15"}}), "unstage_hunk", 1, true},
        {"unstage of a new file's lines edited on disk", std::nullopt, "new 1\nnew 2\n", "new 1\nmine 2\n", "unstage_hunk", 0, true},
        {"stage of a hunk over a staged line edited again", base, s2, numbered_lines({{2, "working 2"}}), "stage_hunk", 0, true},
        {"stage of a hunk over committed lines, a staged line kept only in the index elsewhere", base, s2,
         numbered_lines({{2, "working 2"}, {15, "working 15"}}), "stage_hunk", 1, false},
        {"stage of a hunk that adds lines after a staged one", base, s2, numbered_lines({{2, "staged 2"}}) + "added\n", "stage_hunk", 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRepo repo;
        repo.commit_file("other.txt", "other\n", "Base");
        if (c.committed) repo.commit_file("f.txt", *c.committed, "File");
        repo.write("f.txt", c.staged);
        repo.git({"add", "f.txt"});
        repo.write("f.txt", c.working);
        const bool unstage = std::string(c.command) == "unstage_hunk";
        Json at{{"path", repo.path()}, {"filePath", "f.txt"}, {"hunkIndex", c.hunk}};
        Json listing = at;
        listing["unstage"] = unstage;
        EXPECT_EQ(call_ok("list_hunk_would_drop", listing), Json(c.drops ? std::vector<std::string>{"f.txt"} : std::vector<std::string>{}));
        const std::string index_before = repo.git({"ls-files", "-s"});
        if (c.drops) {
            const std::string refusal = call_error(c.command, at);
            EXPECT_NE(refusal.find("f.txt"), std::string::npos) << refusal;
            EXPECT_EQ(repo.git({"ls-files", "-s"}), index_before);
            Json elsewhere = at;
            elsewhere["dropping"] = {"other.txt"};
            EXPECT_NE(call_error(c.command, elsewhere).find("f.txt"), std::string::npos);
            at["dropping"] = {"f.txt"};
        }
        call_ok(c.command, at);
        EXPECT_NE(repo.git({"ls-files", "-s"}), index_before);
        EXPECT_EQ(repo.read("f.txt"), c.working);
    }
}

TEST(GitOpsStagedLines, StagingAFileOverStagedLinesKeptNowhereElseNamesThemFirst) {
    TempRepo repo;
    for (const char* file : {"a.txt", "b.txt", "d/c.txt", "d/e.txt"}) repo.write(file, numbered_lines());
    repo.commit("Base");
    // a.txt: a staged line edited again; d/c.txt: a staged line removed from disk;
    // b.txt: staged, then edited elsewhere (every staged line still on disk); d/e.txt: not staged.
    repo.write("a.txt", numbered_lines({{2, "staged 2"}}));
    repo.write("b.txt", numbered_lines({{2, "staged 2"}}));
    repo.write("d/c.txt", numbered_lines({{5, "staged 5"}}));
    repo.git({"add", "-A"});
    repo.write("a.txt", numbered_lines({{2, "working 2"}}));
    repo.write("b.txt", numbered_lines({{2, "staged 2"}, {15, "working 15"}}));
    repo.write("d/c.txt", numbered_lines());
    repo.write("d/e.txt", numbered_lines({{1, "working 1"}}));
    struct Scope {
        std::optional<std::string> path;
        std::vector<std::string> dropped;
    };
    for (const auto& scope : std::vector<Scope>{{"b.txt", {}}, {"d/e.txt", {}}, {"a.txt", {"a.txt"}}, {"d", {"d/c.txt"}},
                                                {std::nullopt, {"a.txt", "d/c.txt"}}}) {
        SCOPED_TRACE(scope.path.value_or("everything"));
        Json at{{"path", repo.path()}};
        if (scope.path) at["filePath"] = *scope.path;
        EXPECT_EQ(call_ok("list_stage_would_drop", at), Json(scope.dropped));
        if (scope.dropped.empty()) continue;
        const std::string refusal = call_error(scope.path ? "stage_file" : "stage_all", at);
        for (const auto& file : scope.dropped) EXPECT_NE(refusal.find(file), std::string::npos) << refusal;
    }
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "a.txt\nb.txt\nd/c.txt\n");
    call_ok("stage_file", {{"path", repo.path()}, {"filePath", "b.txt"}});
    call_ok("stage_all", {{"path", repo.path()}, {"dropping", {"a.txt", "d/c.txt"}}});
    EXPECT_EQ(repo.git({"diff", "--name-only"}), "");
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "a.txt\nb.txt\nd/e.txt\n");
}

}  // namespace
}  // namespace quorvane::testing
