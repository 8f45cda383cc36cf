// The path guard and the revision check over arbitrary bytes: an accepted path
// is relative, climbs nowhere and names no .git component (with Windows paths
// "\" separating and drive letters rooted too); a refused revision's message
// is printable ASCII.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "git/checks.hpp"

namespace {

void check_accepted_path(std::string_view path, bool windows) {
    const std::string_view separators = windows ? "/\\" : "/";
    if (path.find('\0') != std::string_view::npos) std::abort();
    if (!path.empty() && separators.find(path[0]) != std::string_view::npos) std::abort();
    if (windows && path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z'))
        std::abort();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(separators, start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component == ".." || quorvane::git::is_dot_git_component(component)) std::abort();
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using quorvane::platform::PathStyle;
    if (quorvane::git::guard_repo_relative_path(text, PathStyle::windows)) check_accepted_path(text, true);
    if (quorvane::git::guard_repo_relative_path(text, PathStyle::posix)) check_accepted_path(text, false);

    auto revision = quorvane::git::validate_revision(text);
    bool should_refuse = text.empty() || text[0] == '-' || text.find_first_of(std::string_view("\r\n\0", 3)) !=
                                                                std::string_view::npos;
    if (revision.ok() == should_refuse) std::abort();
    for (unsigned char c : quorvane::git::escape_revision_text(text))
        if (c < 0x20 || c > 0x7E) std::abort();
    return 0;
}
