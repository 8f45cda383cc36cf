#pragma once
// What a hunk command leaves of its file, read from git once the hunk was
// applied, in the command's own reply: the page shows git's new diff and moves
// the file between the lists without reading either again.
#include "commands/git_read/git_read.hpp"
#include "git/records.hpp"

namespace quorvane::commands {

struct HunkOutcome {
    // The file's own entries in the lists (a file left unchanged has none).
    git::WorkingDirStatus status;
    // Which diff `diff` is: the one the hunk was shown in while the file is still
    // in that list, else the other one.
    bool staged = false;
    LocalFileDiffHead diff;
};

// Reads the outcome for `file_path`, whose hunk was shown in the staged diff when `shown_staged`.
HunkOutcome read_hunk_outcome(const std::string& path, const std::string& file_path, bool shown_staged);

}  // namespace quorvane::commands
