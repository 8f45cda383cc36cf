#pragma once
// What of a repository's content git could not give back: every working file,
// link and staged entry (in the repository and in each submodule below it)
// whose bytes and mode are in no commit reachable from a ref or a reflog and
// not in the Git LFS store. A conflicted file that holds just what git wrote
// into it is git's own output, written again from the commits, and not counted.
// A step that loses any of the rest, and does not name it, has thrown away work.
//
//   ContentOutsideGit before = content_outside_git(repo.path());
//   ... run the step ...
//   ContentOutsideGit after = content_outside_git(repo.path());
//   for (const auto& piece : lost_between(before, after)) ...   // gone from everywhere
#include <set>
#include <string>
#include <vector>

namespace quorvane::testing {

struct OutsidePiece {
    std::string place;  // "working tree" or "index"
    std::string path;   // from the top of the outer repository, "/"-separated
    std::string mode;   // "100644", "100755" or "120000"
    std::string blob;   // git's hash of the bytes (a link's target for a link)
    std::string lfs_oid;  // the bytes' SHA-256, as Git LFS names them (working files only)
    bool operator<(const OutsidePiece& other) const;
};

struct ContentOutsideGit {
    std::vector<OutsidePiece> pieces;  // at risk: git keeps them nowhere
    std::set<std::string> held;        // "<mode> <blob>" of everything still present anywhere
    std::set<std::string> lfs_held;    // Git LFS object ids present in a store
};

ContentOutsideGit content_outside_git(const std::string& repo);

// The pieces of `before` that `after` holds nowhere (neither on disk, nor
// staged, nor in a reachable commit, nor in the LFS store), with their mode.
std::vector<OutsidePiece> lost_between(const ContentOutsideGit& before, const ContentOutsideGit& after);

}  // namespace quorvane::testing
