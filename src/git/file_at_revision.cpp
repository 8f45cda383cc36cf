#include "git/file_at_revision.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

Result<std::optional<std::string>> read_file_at_revision(const std::string& root, const std::string& rev,
                                                         const std::string& path) {
    std::string spec_path = path;
    std::replace(spec_path.begin(), spec_path.end(), '\\', '/');
    auto output = run_git_capture(root, {"cat-file", "--filters", rev + ":" + spec_path});
    if (!output) return fail(output.error());
    if (output->exit_code == 0) return std::optional<std::string>(std::move(output->out));

    std::string message = decode_utf8_lossy(output->err);
    std::string lower = message;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    auto holds = [&](std::string_view text) { return lower.find(text) != std::string::npos; };
    if (holds("does not exist in") || holds("exists on disk, but not in")) return std::optional<std::string>();
    if (holds("invalid object name") || holds("not a valid object name") || holds("unknown revision") ||
        holds("bad revision"))
        return fail(fmt::format("Revision '{}' was not found in this repository", rev));
    if (holds("smudge") || holds("lfs") || holds("external filter")) return fail(LFS_UNAVAILABLE_MESSAGE);
    return fail(fmt::format("Failed to read '{}' at revision '{}': {}", path, rev, trim(message)));
}

}  // namespace quorvane::git
