#pragma once
// Conflict reporting: a git failure that shows an operation stopped on
// conflicts is replied as "CONFLICT: " followed by git's own text, which the
// page looks for.
#include <span>
#include <string>
#include <string_view>

namespace quorvane::commands::git_ops {

// The texts by which git says an operation stopped on conflicts.
inline constexpr std::string_view all_conflict_markers[] = {
    "CONFLICT", "Automatic merge failed", "could not apply", "could not revert", "Merge conflict", "needs merge",
};
// `merge` and `rebase` recognise only these.
inline constexpr std::string_view merge_conflict_markers[] = {"CONFLICT", "Automatic merge failed"};
inline constexpr std::string_view rebase_conflict_markers[] = {"CONFLICT", "could not apply"};

inline constexpr std::string_view conflict_prefix = "CONFLICT: ";

bool holds_conflict_marker(std::string_view text,
                           std::span<const std::string_view> markers = all_conflict_markers);

// The message unchanged, or "CONFLICT: " + message when it holds a marker.
std::string map_conflict_error(std::string message,
                               std::span<const std::string_view> markers = all_conflict_markers);

// As map_conflict_error, but git prints its conflict lines on standard output
// while the reply message is taken from standard error when that has text (a
// pull's fetch progress, for one). `message` is the failure as the runner words
// it; `other_stream` is the trimmed stream it was not taken from. When only the
// other stream shows the conflict, it is appended to the reply so the user sees it.
std::string map_conflict_failure(std::string message, std::string_view other_stream,
                                 std::span<const std::string_view> markers = all_conflict_markers);

}  // namespace quorvane::commands::git_ops
