/*
 * Checks that a package file is listed as changed when just one of its companion files changed,
 * both for a commit and for the working tree. One repository passes through a series of edits, and
 * the lists are reduced to "path status" rows so that order and duplicates are compared too. The
 * later steps rely on the commits made by the earlier ones.
 */
#include <gtest/gtest.h>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

using lib::Json;

// "path status" per entry, in list order.
std::vector<std::string> paths_and_status(const Json& files) {
    // Works for both kinds of list: commits give status letters such as "M", the working tree
    // gives words such as "modified".
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f["path"].get<std::string>() + " " + f["status"].get<std::string>());
    return out;
}

using Rows = std::vector<std::string>;

// A package whose .uexp (or .ubulk/.uptnl) alone changed is listed as changed itself,
// beside its companion, so its asset diff can be opened.
TEST(CompanionPackages, ACompanionOnlyChangeListsItsPackage) {
    TempRepo repo;
    repo.write("Content/Split.uasset", "summary");
    repo.write("Content/Split.uexp", "exports");
    repo.write("Content/Level.umap", "map");
    // The upper-case extension checks that companions are recognised whatever their letter case.
    repo.write("Content/Level.UBULK", "bulk");
    repo.write("Content/Both.uasset", "both");
    repo.write("Content/Both.uexp", "both exports");
    // This companion has no package beside it, so its change must not bring an invented package
    // into the list.
    repo.write("Content/Orphan.uexp", "no package");
    repo.commit("packages");

    repo.remove("Content/Split.uexp");
    repo.write("Content/Level.UBULK", "bulk 2");
    repo.write("Content/Both.uasset", "both 2");
    repo.write("Content/Both.uexp", "both exports 2");
    repo.remove("Content/Orphan.uexp");
    std::string commit = repo.commit("companions");

    auto files = call_ok("get_commit_files", {{"path", repo.path()}, {"commit", commit}});
    // Git's own rows come first and the packages added for their companions follow, here
    // Level.umap and Split.uasset. Both.uasset changed itself and is still listed once.
    EXPECT_EQ(paths_and_status(files), (Rows{"Content/Both.uasset M", "Content/Both.uexp M", "Content/Level.UBULK M",
                                             "Content/Orphan.uexp D", "Content/Split.uexp D", "Content/Level.umap M",
                                             "Content/Split.uasset M"}))
        << files.dump();
    // An added row has no counts from git: it is marked binary with zero additions.
    EXPECT_EQ(files.back()["is_binary"], true);
    EXPECT_EQ(files.back()["additions"], 0);

    // The working tree: an unstaged deletion and a staged change, each in its own list.
    repo.remove("Content/Split.uasset");
    repo.commit("no split");
    // The pair is committed again so that the deletion of Split.uexp below is a change against
    // HEAD.
    repo.write("Content/Split.uasset", "summary");
    repo.write("Content/Split.uexp", "exports");
    repo.commit("split again");
    repo.remove("Content/Split.uexp");
    repo.write("Content/Level.UBULK", "bulk 3");
    repo.git({"add", "Content/Level.UBULK"});
    repo.write("Content/Fresh.uasset", "fresh");
    repo.write("Content/Fresh.uexp", "fresh exports");
    auto status = call_ok("get_working_dir_status", {{"path", repo.path()}});
    // The .uexp was deleted, but its package is still there, so the added row says "modified"
    // instead of copying the companion's status.
    EXPECT_EQ(paths_and_status(status["unstaged"]),
              (Rows{"Content/Split.uexp deleted", "Content/Split.uasset modified"}))
        << status.dump();
    EXPECT_EQ(status["unstaged"][1]["staged"], false);
    EXPECT_EQ(paths_and_status(status["staged"]),
              (Rows{"Content/Level.UBULK modified", "Content/Level.umap modified"}))
        << status.dump();
    // The added row takes the flag of the list it stands in: false among the unstaged entries
    // above, true here.
    EXPECT_EQ(status["staged"][1]["staged"], true);
    // An untracked package is listed already.
    EXPECT_EQ(status["untracked"], (Json{"Content/Fresh.uasset", "Content/Fresh.uexp"}));
}

}  // namespace
}  // namespace quorvane::testing
