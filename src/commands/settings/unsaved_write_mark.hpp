#pragma once
// A store whose newest text could not be written leaves a mark beside its file,
// so that the next start can say so even when nothing else could be kept (on a
// full disk the page's own copy is lost with the write). The mark holds no data:
// it is an empty file whose modification time is the moment of the failure (or
// of the page's copy of the text that failed, so the page can tell whether its
// copy holds it), and
// the epoch while nothing is lost. It is made by the first successful write,
// while the disk has room; afterwards only its time changes, which needs no room.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvane::commands {

// The mark of the store kept in `store_file` (".<store>.unsaved" beside it).
std::filesystem::path unsaved_write_mark_path(const std::filesystem::path& store_file);

// A write of the store failed: the mark takes the moment the page's own copy
// took the text (`mirrored_at`, ms since 1970), or now when the page kept no
// copy of it (made now if it is missing and can be).
void note_unsaved_write(const std::filesystem::path& store_file, std::optional<std::int64_t> mirrored_at = std::nullopt);

// A write of the store succeeded: nothing is lost any more, and the mark exists for a later failure.
void note_saved_write(const std::filesystem::path& store_file);

// When the last write of the store failed with no successful one after it, in
// milliseconds since 1970, and clears that; nothing when no text was lost.
std::optional<std::int64_t> take_unsaved_write(const std::filesystem::path& store_file);

}  // namespace quorvane::commands
