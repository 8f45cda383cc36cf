/*
 * Reads a file's content or size as it was at a revision by running git on a "rev:path" object
 * name. The functions report failure differently: the whole read returns an error with words for
 * the user, the size query an empty optional, and the streaming read false.
 */
#include "git/file_at_revision.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "git/failure.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

std::string revision_object(const std::string& rev, const std::string& path, platform::PathStyle style) {
    std::string spec_path = path;
    // Only Windows paths are converted: `src\a.txt` at HEAD becomes "HEAD:src/a.txt". Elsewhere a
    // backslash is a legal character of a file name and must stay.
    if (style == platform::PathStyle::windows)
        std::replace(spec_path.begin(), spec_path.end(), '\\', '/');
    return rev + ":" + spec_path;
}

Result<std::optional<std::string>> read_file_at_revision(const std::string& root, const std::string& rev,
                                                         const std::string& path) {
    auto output = run_git_capture(root, {"cat-file", "--filters", revision_object(rev, path)});
    if (!output) return fail(output.error());
    if (output->exit_code == 0) return std::optional<std::string>(std::move(output->out));

    std::string message = decode_utf8_lossy(output->err);
    switch (classify_read_failure(message)) {
        // A success holding no string: the caller can tell an absent file from a failed read, and
        // from an empty file, which gives an empty string.
        case FailureKind::path_not_in_revision: return std::optional<std::string>();
        case FailureKind::unknown_revision: return fail(fmt::format("Revision '{}' was not found in this repository", rev));
        case FailureKind::filter_failed: return fail(LFS_UNAVAILABLE_MESSAGE);
        case FailureKind::not_downloaded: return fail(not_downloaded_message(missing_promisor_object(message)));
        default: break;
    }
    return fail(fmt::format("Failed to read '{}' at revision '{}': {}", path, rev, trim(message)));
}

std::optional<std::uint64_t> checkout_size_at_revision(const std::string& root, const std::string& rev,
                                                       const std::string& path) {
    auto sized = run_git_capture(root, {"cat-file", "-s", revision_object(rev, path)});
    if (!sized || sized->exit_code != 0) return std::nullopt;
    std::uint64_t size = 0;
    try {
        size = std::stoull(std::string(trim(sized->out)));
    } catch (...) {
        return std::nullopt;
    }
    // A Git LFS pointer is a short text, so a larger blob is answered with its own size and no
    // second git run.
    if (size > 1024) return size;
    auto blob = run_git_capture(root, {"cat-file", "blob", revision_object(rev, path)});
    if (!blob || blob->exit_code != 0) return size;
    const std::string& text = blob->out;
    if (!text.starts_with("version https://git-lfs.github.com/spec/")) return size;
    auto at = text.find("\nsize ");
    if (at == std::string::npos) return size;
    try {
        // The 6 skips "\nsize ", and stoull stops at the first non-digit. A 130-byte pointer with
        // "size 5000000" gives 5000000; the maximum keeps the answer from falling below the blob's
        // own size.
        return std::max<std::uint64_t>(size, std::stoull(text.substr(at + 6)));
    } catch (...) {
        return size;
    }
}

// `on_chunk` may have received part of the content before git fails, so the caller must not take
// the chunks as complete until this returns true.
bool stream_file_at_revision(const std::string& root, const std::string& rev, const std::string& path,
                             const std::function<void(std::string_view)>& on_chunk) {
    GitRunOptions options;
    options.config_args = false;
    options.pathspecs = Pathspecs::glob;
    options.on_stdout = on_chunk;
    options.on_stderr = [](std::string_view) {};
    auto read = run_git_child(root, {"cat-file", "--filters", revision_object(rev, path)}, options);
    return read && read->accepted;
}

Result<std::optional<std::string>> show_text_up_to(const std::string& repo, const std::string& object,
                                                   std::size_t limit) {
    // The closing "--" makes git read `object` as a revision, never as a path.
    return run_git_up_to(repo, {"show", "--no-textconv", object, "--"}, limit);
}

}  // namespace quorvane::git
