#pragma once
// The hunk the user saw, checked against the two sides of its file and made into
// a one-hunk patch without git's diff of the file: the old side must hold the
// hunk's context and removed lines from the header's old start, the new side its
// context and added lines from the new start, byte for byte as git's diff would
// print them. Reading the two sides costs a small part of git's diff of a large
// file; whatever this cannot vouch for (a side that only git's own conversion
// could make equal, a path git would quote) is left to the diff.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::git {

struct HunkSides {
    std::string_view old_side;  // the file's bytes as the diff's old side (a blob)
    std::string_view new_side;  // the file's bytes as the diff's new side
    // The new side is the working file as it stands on disk, not yet through the
    // conversions git applies before it compares (line ends, filters): only lines
    // that no conversion of line ends can change are taken from it.
    bool new_side_on_disk = false;
};

// The patch for the hunk of `path` with `header` and `lines` (see shown_hunk_lines),
// or nullopt when the sides do not hold it as shown or cannot be trusted to.
std::optional<std::string> patch_from_sides(std::string_view path, std::string_view header,
                                            const std::vector<std::string>& lines, const HunkSides& sides);

}  // namespace quorvane::git
