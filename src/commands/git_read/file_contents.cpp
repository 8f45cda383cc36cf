#include <fmt/format.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "commands/repo_file_open.hpp"
#include "git/file_at_revision.hpp"
#include "git/repo_file.hpp"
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

// At most the preview limit of the working-tree file `place` names, reached from
// the repository's folder without following links, its type and size looked at
// on what is opened; with `unreadable_is_empty` a file the system refuses to
// read gives no bytes.
std::string preview_bytes(const platform::FolderBeneath& place, const std::string& file_path,
                          bool unreadable_is_empty = false) {
    auto read = read_repo_file_at(place, file_path, preview_limit);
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

// The working-tree side of a file: its text, or the target of a link as git
// keeps it, or nothing for a deleted file. The file is reached from the
// repository's folder with no link followed on the way, so a folder swapped for
// a link meanwhile is refused instead of read through.
std::string working_tree_text(const std::string& repo, const std::string& file_path) {
    namespace fs = std::filesystem;
    auto root = git::canonical_path(repo);
    if (!root) throw CommandFailure("Cannot resolve repository root: " + root.error());
    // Without empty and "." components: git names an untracked folder with a final "/".
    std::string relative;
    for (std::size_t start = 0; start <= file_path.size();) {
        std::size_t end = file_path.find('/', start);
        if (end == std::string::npos) end = file_path.size();
        std::string_view component = std::string_view(file_path).substr(start, end - start);
        if (!component.empty() && component != ".") relative += (relative.empty() ? "" : "/") + std::string(component);
        start = end + 1;
    }
    if (relative.empty()) refuse_folder(root.value(), root.value(), file_path);
    auto place = open_repo_folder_of(root.value(), relative);
    if (place.error) return {};  // a folder on the way is gone: so is the file
    struct stat info {};
    if (::fstatat(place.folder.fd(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
        // git keeps a symbolic link as the text of its target: compare that, never
        // the content of whatever it points to (which may lie outside the repository).
        std::string target(4096, '\0');
        ssize_t length = ::readlinkat(place.folder.fd(), place.name.c_str(), target.data(), target.size());
        if (length < 0) throw CommandFailure("Cannot read link: " + std::generic_category().message(errno));
        target.resize(static_cast<std::size_t>(length));
        return target;
    }
    if (S_ISDIR(info.st_mode)) refuse_folder(root.value(), root.value() / relative, file_path);
    // A file that is not valid UTF-8 is shown with U+FFFD in place of its bad
    // bytes, like git's own output, not as an empty (wholly removed) file.
    return git::decode_utf8_lossy(preview_bytes(place, file_path, true));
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
    auto file = git::resolve_repo_file(root, file_path, "Reading .git internals is not allowed");
    if (!file) {
        if (file.error().starts_with("File not found")) throw CommandFailure("File not found: " + file_path);
        throw CommandFailure(file.error());
    }
    std::error_code error;
    if (fs::is_directory(file.value().canonical_file, error))
        refuse_folder(file.value().canonical_root, file.value().canonical_file, file_path);
    auto place = open_repo_folder_of(file.value().canonical_root, file.value().relative);
    if (place.error) throw CommandFailure("File not found: " + file_path);
    return base64(preview_bytes(place, file_path));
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
        new_text = working_tree_text(path, file_path);
    }
    // Text with NUL bytes is binary: each would come back six characters long.
    if (looks_binary(old_text) || looks_binary(new_text)) throw CommandFailure(binary_content);
    return git::compare_texts(file_path, std::move(old_text), std::move(new_text));
}

}  // namespace quorvane::commands
