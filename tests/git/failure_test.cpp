#include "commands/git_ops/conflict.hpp"

#include <gtest/gtest.h>

namespace quorvane::commands::git_ops {
namespace {

TEST(ConflictMapping, PrefixesOnlyTheMarkersOfEachRule) {
    struct Case {
        std::string message;
        std::span<const std::string_view> markers;
        std::string expected;
    } cases[] = {
        {"CONFLICT (content): Merge conflict in a.txt", all_conflict_markers,
         "CONFLICT: CONFLICT (content): Merge conflict in a.txt"},
        {"error: could not revert 1234... x", all_conflict_markers, "CONFLICT: error: could not revert 1234... x"},
        {"a.txt: needs merge", all_conflict_markers, "CONFLICT: a.txt: needs merge"},
        {"a.txt: needs merge", merge_conflict_markers, "a.txt: needs merge"},
        {"a.txt: needs merge", rebase_conflict_markers, "a.txt: needs merge"},
        {"error: could not apply 1234... x", rebase_conflict_markers, "CONFLICT: error: could not apply 1234... x"},
        {"error: could not apply 1234... x", merge_conflict_markers, "error: could not apply 1234... x"},
        {"Your local changes would be overwritten", all_conflict_markers, "Your local changes would be overwritten"},
        {"conflict in lower case", all_conflict_markers, "conflict in lower case"},
    };
    for (const auto& c : cases) EXPECT_EQ(map_conflict_error(c.message, c.markers), c.expected) << c.message;
}

TEST(ConflictMapping, LooksAtTheStreamTheMessageWasNotTakenFrom) {
    // A pull prints its fetch on stderr and the conflict on stdout.
    EXPECT_EQ(map_conflict_failure("From ../remote\n * branch main -> FETCH_HEAD",
                                   "CONFLICT (content): Merge conflict in a.txt"),
              "CONFLICT: From ../remote\n * branch main -> FETCH_HEAD\nCONFLICT (content): Merge conflict in a.txt");
    EXPECT_EQ(map_conflict_failure("fatal: no remote", "Already up to date."), "fatal: no remote");
}

}  // namespace
}  // namespace quorvane::commands::git_ops
