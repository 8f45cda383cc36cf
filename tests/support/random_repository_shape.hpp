#pragma once
// A repository in a random one of many shapes, for the checks that run a step
// over shapes nobody listed: a seed picks what is tracked (text, executable
// files, links, a folder, a submodule, a Git LFS file), what the branch "other"
// and the remote's main do to it, what state a step is left in (a stash, a
// merge, rebase, cherry-pick, revert or am stopped on a conflict, left as git
// wrote it or worked on) and what is changed and not in git
// (edits, staged and partly staged files, untracked and ignored files, a
// folder or a link where a file was, lines only the index holds, an executable bit, work inside the
// submodule, an LFS object that is not downloaded).
//
//   RandomRepositoryShape shape(seed, {.stopped_merge = true});
//   shape.repo.path();   shape.described;   // what the seed chose, for the failure message
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/git_fixture.hpp"

namespace quorvane::testing {

struct ShapeNeeds {
    bool stash = false;          // at least one stash entry
    bool stopped_merge = false;  // a merge of "other" stopped on its conflicts, some resolved by hand
    bool stopped_rebase = false; // a rebase onto "other" stopped on a conflict
    bool stopped_cherry_pick = false;  // a cherry-pick of other's first commit stopped on a conflict
    bool stopped_revert = false;       // a revert of other's first commit stopped on a conflict
    bool stopped_am = false;           // git am -3 of other's first commit stopped on a conflict

    bool stopped() const { return stopped_merge || stopped_rebase || stopped_cherry_pick || stopped_revert || stopped_am; }
};

class RandomRepositoryShape {
public:
    RandomRepositoryShape(std::uint32_t seed, ShapeNeeds needs = {});

    TempRepo repo;
    std::string described;               // every choice the seed made, one per line
    std::vector<std::string> tracked;    // the tracked files of main's first commit
    std::vector<std::string> changed;    // tracked paths the working tree changed
    std::string main_tip, other_first, other_tip, base;

    // A random element of a non-empty list, from the shape's own generator.
    const std::string& pick(const std::vector<std::string>& from);
    bool chance(int percent);

private:
    std::mt19937 random_;
    // The choices added after the first ones draw from here: every seed keeps its earlier shape.
    std::mt19937 added_;
    void note(const std::string& choice) { described += choice + "\n"; }
    void build_history(bool submodule, bool lfs, bool conflict);
    void change_working_tree(bool submodule, bool lfs);
};

}  // namespace quorvane::testing
