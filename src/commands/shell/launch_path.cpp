/*
 * Decides whether a path may be passed to an outside program, answering with the first refusal
 * that applies, or nothing. The order of the tests therefore picks the message: on Windows
 * `\\srv\a&b` is refused as a network path, not for its `&`.
 */
#include "commands/shell/launch_path.hpp"

#include "commands/command_failure.hpp"
#include "platform/editor_launch.hpp"

namespace quorvane::commands {

bool is_unc_like_path(std::string_view text) {
    return text.size() >= 2 && ((text[0] == '\\' && text[1] == '\\') || (text[0] == '/' && text[1] == '/'));
}

std::optional<std::string> check_launch_path(std::string_view path, platform::PathStyle style) {
    // Must stay ahead of the `front()` below, which needs at least one byte.
    if (path.empty()) return "Empty path";
    if (path.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return "Path contains control characters";
    if (style == platform::PathStyle::windows) {
        if (is_unc_like_path(path)) return "Network (UNC) paths are not allowed";
        if (path.find("://") != std::string_view::npos) return "URLs are not allowed here";
        if (path.find_first_of(launch_forbidden_chars) != std::string_view::npos)
            return "Path contains characters that can't be used to launch an external program";
    }
    // The started program would read such a path as one of its options.
    if (path.front() == '-') return "Paths beginning with '-' are not allowed";
    // The rules follow `style`, not the host, so either system's rules can be applied on the
    // other.
    bool absolute = style == platform::PathStyle::windows ? platform::windows_rules::is_absolute_program_path(path)
                                                          : platform::linux_rules::is_absolute_program_path(path);
    if (!absolute) return "Only absolute paths are allowed here";
    return std::nullopt;
}

void require_launch_path(std::string_view path) {
    if (auto refusal = check_launch_path(path)) throw CommandFailure(*refusal);
}

}  // namespace quorvane::commands
