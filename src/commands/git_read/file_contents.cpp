#include <fmt/format.h>

#include <filesystem>

#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/file_at_revision.hpp"
#include "git/text.hpp"
#include "git/working_file.hpp"
#include "platform/bounded_file.hpp"

namespace quorvane::commands {
namespace {

constexpr std::uintmax_t preview_limit = 20u * 1024 * 1024;
constexpr const char* too_large = "File is too large to preview (max 20 MB)";
constexpr const char* binary_content = "Binary file: its content is not shown";
// As git decides: a NUL byte among the first 8000 makes a file binary.
constexpr std::size_t binary_probe_bytes = 8000;

bool looks_binary(std::string_view bytes) {
    return bytes.substr(0, binary_probe_bytes).find('\0') != std::string_view::npos;
}

// At most the preview limit of a working-tree file whose type and size are looked at
// first; with `unreadable_is_empty` a file the system refuses to read gives no bytes.
std::string preview_bytes(const std::filesystem::path& file, const std::string& file_path,
                          bool unreadable_is_empty = false) {
    auto read = platform::read_file_up_to(file, preview_limit);
    if (read.problem == platform::BoundedFile::Problem::not_regular)
        throw CommandFailure(fmt::format("'{}' is not a regular file", file_path));
    if (!read.ok() && unreadable_is_empty) return {};
    if (!read.ok()) throw CommandFailure("Cannot read file: " + read.message);
    if (read.truncated) throw CommandFailure(too_large);
    return std::move(read.bytes);
}

std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        auto n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                 std::uint8_t(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    if (std::size_t rest = bytes.size() - i) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// An untracked folder that holds a repository of its own: git shows it as one
// entry and has no changes of it to give.
void refuse_folder(const std::filesystem::path& root, const std::filesystem::path& folder, const std::string& file_path) {
    std::error_code error;
    if (folder != root && std::filesystem::exists(folder / ".git", error))
        throw CommandFailure(fmt::format("'{}' is a nested repository; open it on its own to see its changes", file_path));
    throw CommandFailure(fmt::format("'{}' is a directory", file_path));
}

}  // namespace

std::string read_file_base64(std::string repo_path, std::string file_path, std::optional<std::string> rev) {
    std::string root = take(git::resolve_repo_root(repo_path));
    require(git::guard_repo_relative_path(file_path));
    if (rev) {
        require(git::validate_revision(*rev));
        auto bytes = take(git::read_file_at_revision(root, *rev, file_path));
        if (!bytes) throw CommandFailure(fmt::format("'{}' does not exist at revision '{}'", file_path, *rev));
        if (bytes->size() > preview_limit) throw CommandFailure(too_large);
        return base64(*bytes);
    }
    namespace fs = std::filesystem;
    auto canonical_root = git::canonical_path(root);
    if (!canonical_root) throw CommandFailure("Cannot resolve repository root: " + canonical_root.error());
    auto file = git::canonical_path(fs::path(root) / file_path);
    if (!file) throw CommandFailure("File not found: " + file_path);
    require(git::check_inside_repository(canonical_root.value(), file.value()));
    std::error_code error;
    if (fs::is_directory(file.value(), error)) refuse_folder(canonical_root.value(), file.value(), file_path);
    return base64(preview_bytes(file.value(), file_path));
}

git::FileWithChanges get_file_with_changes(std::string path, std::string file_path, bool staged) {
    require_repository(path);
    require(git::guard_repo_relative_path(file_path));
    // Both sides are held whole and every line is repeated in the reply: the same
    // cap as the preview keeps a huge file from exhausting memory.
    auto shown = [&](const std::string& object) {
        auto text = git::show_text_up_to(path, object, preview_limit);
        if (!text) return std::string();
        if (!text.value()) throw CommandFailure(too_large);
        return std::move(*text.value());
    };
    std::string old_text = shown("HEAD:" + file_path);
    std::string new_text;
    if (staged) {
        new_text = shown(":" + file_path);
    } else {
        namespace fs = std::filesystem;
        const fs::path link = fs::path(path) / file_path;
        std::error_code link_error;
        auto file = git::canonical_path(link);
        if (fs::is_symlink(link, link_error)) {
            // git keeps a symbolic link as the text of its target: compare that, never
            // the content of whatever it points to (which may lie outside the repository).
            auto root = git::canonical_path(path);
            auto folder = git::canonical_path(link.parent_path());
            if (!root || !folder) throw CommandFailure("File not found: " + file_path);
            if (folder.value() != root.value()) require(git::check_inside_repository(root.value(), folder.value()));
            auto target = fs::read_symlink(link, link_error);
            if (link_error) throw CommandFailure("Cannot read link: " + link_error.message());
            new_text = target.string();
        } else if (file) {
            auto root = git::canonical_path(path);
            if (!root) throw CommandFailure("Cannot resolve repository root: " + root.error());
            require(git::check_inside_repository(root.value(), file.value()));
            std::error_code error;
            if (fs::is_directory(file.value(), error)) refuse_folder(root.value(), file.value(), file_path);
            // A file that is not valid UTF-8 is shown with U+FFFD in place of its bad
            // bytes, like git's own output, not as an empty (wholly removed) file.
            new_text = git::decode_utf8_lossy(preview_bytes(file.value(), file_path, true));
        }
    }
    // Text with NUL bytes is binary: each would come back six characters long.
    if (looks_binary(old_text) || looks_binary(new_text)) throw CommandFailure(binary_content);
    return git::compare_texts(file_path, std::move(old_text), std::move(new_text));
}

}  // namespace quorvane::commands
