#pragma once
// Reaching a file of a repository's working tree from the repository's own
// folder, one component at a time and never through a link, so a folder swapped
// for a link to somewhere else between the check of a path and its read cannot
// lead the read (or a write) outside the repository. The file's type and size
// are then checked on what is opened, never on the path.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/bounded_file.hpp"
#include "platform/folder_beneath.hpp"

namespace quorvane::commands {

// The open folder holding `relative` (below `canonical_root`, "/"-separated)
// and the file's name in it. Throws CommandFailure("Path escapes the
// repository") when a folder on the way is a link or no folder; any other
// failure (a missing folder, say) is left in `error` for the caller.
platform::FolderBeneath open_repo_folder_of(const std::filesystem::path& canonical_root, const std::string& relative);

// At most `limit` bytes of the file `place` names, without blocking on its open
// (a named pipe is refused, not waited for). Throws "Path escapes the
// repository" for a link put in its place and "'<file_path>' is not a regular
// file" for anything but a regular file; other problems stay in the result.
platform::BoundedFile read_repo_file_at(const platform::FolderBeneath& place, const std::string& file_path,
                                        std::uint64_t limit);

// Whether `place` is inside the program's own application folder (its
// settings and approvals), which no repository command may write.
bool is_in_application_folder(const platform::FolderBeneath& place);

}  // namespace quorvane::commands
