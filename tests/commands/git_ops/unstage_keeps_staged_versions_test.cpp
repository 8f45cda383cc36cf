// Unstaging puts the last commit's version back in the index. A staged version that
// is neither that nor the working file's is kept nowhere else: the unstage is refused,
// naming it, until the call names it among the versions the user agreed to drop.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

struct UnstageCase {
    const char* what;
    std::optional<std::string> scope;  // a file or folder; nullopt: "Unstage All"
    std::vector<std::string> dropped;  // the staged versions the unstage would lose
};

// a.txt staged and edited again, d/b.txt staged and put back as it was committed,
// d/new.txt added and then deleted from disk: each staged version is in the index only.
// c.txt staged as it stands on disk, e.txt edited and not staged: nothing of theirs is lost.
void stage_versions_kept_nowhere_else(const TempRepo& repo) {
    for (const char* file : {"a.txt", "c.txt", "e.txt", "d/b.txt"}) repo.write(file, "committed\n");
    repo.commit("Base");
    repo.write("a.txt", "staged\n");
    repo.write("c.txt", "staged\n");
    repo.write("d/b.txt", "staged\n");
    repo.write("d/new.txt", "staged\n");
    repo.git({"add", "-A"});
    repo.write("a.txt", "working\n");
    repo.write("d/b.txt", "committed\n");
    repo.remove("d/new.txt");
    repo.write("e.txt", "working\n");
}

TEST(GitOpsUnstage, RefusesToDropAStagedVersionKeptNowhereElseUntilTheUserAgrees) {
    const std::vector<UnstageCase> cases = {
        {"unstage of a file staged and edited again", "a.txt", {"a.txt"}},
        {"unstage of a folder", "d", {"d/b.txt", "d/new.txt"}},
        {"unstage of everything", std::nullopt, {"a.txt", "d/b.txt", "d/new.txt"}},
        {"unstage of a file staged as it stands", "c.txt", {}},
        {"unstage of a file staged as committed", "e.txt", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRepo repo;
        stage_versions_kept_nowhere_else(repo);
        Json at{{"path", repo.path()}};
        if (c.scope) at["filePath"] = *c.scope;
        const char* command = c.scope ? "unstage_file" : "unstage_all";
        EXPECT_EQ(call_ok("list_unstage_would_drop", at), Json(c.dropped));
        const std::string index_before = repo.git({"ls-files", "-s"});

        if (!c.dropped.empty()) {
            const std::string refusal = call_error(command, at);
            for (const auto& file : c.dropped) EXPECT_NE(refusal.find(file), std::string::npos) << refusal;
            EXPECT_EQ(repo.git({"ls-files", "-s"}), index_before);
            // Agreeing to drop all but one still keeps every one: the call names only what was shown.
            Json partly = at;
            partly["dropping"] = std::vector<std::string>(c.dropped.begin() + 1, c.dropped.end());
            const std::string still = call_error(command, partly);
            EXPECT_NE(still.find(c.dropped.front()), std::string::npos) << still;
            EXPECT_EQ(repo.git({"ls-files", "-s"}), index_before);
        }
        Json agreed = at;
        agreed["dropping"] = c.dropped;
        call_ok(command, agreed);
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only", "--", c.scope.value_or(".")}), "");
    }
}

TEST(GitOpsUnstage, BeforeTheFirstCommitAStagedVersionUnlikeTheFileIsNamed) {
    TempRepo repo;
    repo.write("a.txt", "staged\n");
    repo.write("b.txt", "staged\n");
    repo.git({"add", "-A"});
    repo.write("a.txt", "working\n");
    const Json at{{"path", repo.path()}};
    EXPECT_EQ(call_ok("list_unstage_would_drop", at), Json(std::vector<std::string>{"a.txt"}));
    EXPECT_NE(call_error("unstage_all", at).find("a.txt"), std::string::npos);
    call_ok("unstage_file", {{"path", repo.path()}, {"filePath", "b.txt"}});
    call_ok("unstage_all", {{"path", repo.path()}, {"dropping", {"a.txt"}}});
    EXPECT_EQ(repo.git({"ls-files"}), "");
    EXPECT_EQ(repo.read("a.txt"), "working\n");
}

}  // namespace
}  // namespace quorvane::testing
