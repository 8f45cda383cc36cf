/*
 * Writes and reads the request text: "open", a line break and then the path up to the end, as in
 * "open\n/a", or a plain "show" when there is no folder or an empty one.
 */
#include "framework/instance_request.hpp"

namespace quorvane::framework {
namespace {

constexpr std::string_view open_prefix = "open\n";
constexpr std::string_view show_request = "show\n";

}  // namespace

std::string instance_request(const std::optional<std::string>& folder) {
    if (!folder || folder->empty()) return std::string(show_request);
    return std::string(open_prefix) + *folder;
}

std::optional<std::string> requested_folder(const std::string& request) {
    if (!request.starts_with(open_prefix)) return std::nullopt;
    std::string folder = request.substr(open_prefix.size());
    // An embedded NUL would cut the path short in C calls.
    if (folder.empty() || folder.find('\0') != std::string::npos) return std::nullopt;
    return folder;
}

std::string folders_handed_script() { return "window.dispatchEvent(new Event(\"quorvane:folders-handed\"))"; }

}  // namespace quorvane::framework
