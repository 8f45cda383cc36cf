#pragma once
// The two sides of a file's diff for a single-hunk action, read without git's
// diff: the blobs through one `git cat-file`, the working file from disk (each
// folder on the way opened without following a link). Only a file whose two
// sides are plain files of one mode, changed in content alone, is read; for any
// other (new, deleted, unmerged, a link, a submodule, a mode change) nothing is,
// and the action reads git's diff instead.
#include <optional>
#include <string>

namespace quorvane::git {

struct ReadHunkSides {
    std::string old_side;
    std::string new_side;
    bool new_side_on_disk = false;
};

// `staged`: the staged diff (HEAD against the index), else the working tree's.
std::optional<ReadHunkSides> read_hunk_sides(const std::string& repo, const std::string& file_path, bool staged);

}  // namespace quorvane::git
