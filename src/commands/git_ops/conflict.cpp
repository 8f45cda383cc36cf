/*
 * Searches git's failure text for conflict markers and puts the prefix before it when one is
 * found. The message itself is searched first, the other stream only after that.
 */
#include "commands/git_ops/conflict.hpp"

namespace quorvane::commands::git_ops {

bool holds_conflict_marker(std::string_view text, std::span<const std::string_view> markers) {
    for (auto marker : markers)
        if (text.find(marker) != std::string_view::npos) return true;
    return false;
}

// The prefix itself contains "CONFLICT", so mapping a reply twice would prefix it twice.
std::string map_conflict_error(std::string message, std::span<const std::string_view> markers) {
    if (!holds_conflict_marker(message, markers)) return message;
    return std::string(conflict_prefix) + message;
}

std::string map_conflict_failure(std::string message, std::string_view other_stream,
                                 std::span<const std::string_view> markers) {
    if (holds_conflict_marker(message, markers)) return std::string(conflict_prefix) + message;
    if (!holds_conflict_marker(other_stream, markers)) return message;
    std::string reply(conflict_prefix);
    reply += message;
    // "error: x" with "CONFLICT (content)" on the other stream gives "CONFLICT: error: x", a
    // newline, then "CONFLICT (content)".
    if (!message.empty()) reply += '\n';
    reply += other_stream;
    return reply;
}

}  // namespace quorvane::commands::git_ops
