#pragma once
// What a conflicted path holds, which decides how it can be settled. git merges
// text line by line and writes its markers into the file; content it cannot
// merge by lines it leaves as mine, whole, for the user to keep or to replace
// with theirs. A Git LFS file is the exception that looks like text: git merges
// the two pointers' text, which names neither side's content.
#include <string>
#include <string_view>

#include "git/records.hpp"
#include "git/unmerged_entries.hpp"

namespace quorvane::git {

enum class ConflictContent {
    text,       // git merged the lines; the file holds its markers
    binary,     // git could not merge it (a NUL among the first 8000 bytes, a link, merging turned off): mine is left whole
    lfs,        // a Git LFS file: the file holds git's text merge of the two pointers
    submodule,  // two commits of a submodule: nothing was merged
};

// "text", "binary", "lfs" or "submodule".
std::string_view conflict_content_name(ConflictContent content);

// The content of one conflicted path from its index entries, its `filter` and
// `merge` attributes (git check-attr's values: "lfs", "unset", "binary", ...)
// and the first bytes of its working file (empty when it has none).
ConflictContent classify_conflict(const UnmergedEntry& entry, std::string_view filter, std::string_view merge,
                                  std::string_view working_start);

// As git decides: the bytes to look at for a NUL.
inline constexpr std::size_t binary_probe_bytes = 8000;

// Sets `content` on every conflicted entry of the status (left empty when git's
// entries cannot be read: the row then offers what a text conflict offers).
void add_conflict_contents(const std::string& root, WorkingDirStatus& status);

// The content of one conflicted path of the repository; a failure when git lists no conflict for it.
Result<ConflictContent> conflict_content(const std::string& root, const std::string& file_path);
// The same for a path whose entries were read already.
Result<ConflictContent> conflict_content(const std::string& root, const std::string& file_path, const UnmergedEntry& entry);

// Whether the working file is still that side's version as git would stage it
// (git hash-object with the path's filters; for a submodule, the commit it has checked out).
Result<bool> working_file_is(const std::string& root, const std::string& file_path, const StageEntry& side);

// Whether the working file holds edits made since git wrote it: it is neither side's
// version nor git's own merge of the two (AUTO_MERGE), so replacing it with a side
// loses them. A submodule, or a file that is not there, holds none.
Result<bool> working_file_holds_edits(const std::string& root, const std::string& file_path, const UnmergedEntry& entry);

}  // namespace quorvane::git
