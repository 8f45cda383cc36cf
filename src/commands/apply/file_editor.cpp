#include "commands/apply/file_editor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "commands/command_checks.hpp"
#include "commands/path_arguments.hpp"
#include "commands/repo_file_open.hpp"
#include "git/repo_file.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/folder_beneath.hpp"
#include "platform/sha256.hpp"

namespace quorvane::commands {
namespace {

constexpr std::size_t binary_probe_bytes = 8000;
constexpr std::size_t max_edit_bytes = 4 * 1024 * 1024;

bool looks_binary(std::string_view bytes) {
    return bytes.substr(0, binary_probe_bytes).find('\0') != std::string_view::npos;
}

// An existing, non-directory file inside the repository, reached from the
// repository's folder one component at a time without following links: the
// checks made on its resolved path still hold for the file then read or written.
struct EditedFile {
    platform::FolderBeneath place;
    std::filesystem::path canonical_file;
};

// Whether the file is one of the home folder's own settings: a dot-file of the
// home folder or anything inside one of its dot-folders (~/.bashrc, ~/.ssh/...),
// which a repository holding the home folder reaches.
bool is_home_dot_file(const std::filesystem::path& canonical_file) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return false;
    std::error_code error;
    const std::filesystem::path real_home = std::filesystem::canonical(home, error);
    if (error) return false;
    const auto relative = canonical_file.lexically_relative(real_home);
    if (relative.empty() || *relative.begin() == "..") return false;
    const std::string first = relative.begin()->string();
    return first.size() > 1 && first.front() == '.';
}

EditedFile open_repo_file(const std::string& repo_path, const std::string& file_path) {
    require_no_nul(repo_path);
    const std::string root = take(git::resolve_repo_root(repo_path));
    auto file = take(git::resolve_repo_file(root, file_path, "Accessing .git internals is not allowed"));
    std::error_code error;
    if (std::filesystem::is_directory(file.canonical_file, error))
        throw CommandFailure(fmt::format("'{}' is a directory", file_path));
    auto place = open_repo_folder_of(file.canonical_root, file.relative);
    if (place.error) throw CommandFailure("Failed to read file: " + place.error.message());
    return {std::move(place), file.canonical_file};
}

// The file's bytes, its type and size looked at first: a link, pipe or device
// put in its place is refused, and nothing past the editing limit is read.
std::string read_edited_bytes(const EditedFile& file, const std::string& file_path, const std::string& binary_message) {
    auto read = read_repo_file_at(file.place, file_path, max_edit_bytes);
    if (!read.ok()) throw CommandFailure("Failed to read file: " + read.message);
    if (looks_binary(read.bytes)) throw CommandFailure(binary_message);
    if (read.truncated) throw CommandFailure(fmt::format("'{}' is too large to edit here (max 4 MB)", file_path));
    return std::move(read.bytes);
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        if (end == std::string_view::npos) return lines;
        at = end + 1;
    }
}

// Whether `text` holds `expected`'s lines from line `first` (1-based) on; a line
// ending in a carriage return matches the same line without it.
bool holds_lines_at(std::string_view text, std::uint32_t first, std::string_view expected) {
    const auto actual = lines_of(text);
    const auto wanted = lines_of(expected);
    if (first == 0 || first - 1 + wanted.size() > actual.size()) return false;
    return std::equal(wanted.begin(), wanted.end(), actual.begin() + (first - 1));
}

}  // namespace

std::string read_repo_file_text(std::string repo_path, std::string file_path) {
    auto file = open_repo_file(repo_path, file_path);
    std::string bytes = read_edited_bytes(file, file_path, fmt::format("'{}' is a binary file", file_path));
    if (!git::is_valid_utf8(bytes)) throw CommandFailure(fmt::format("'{}' is not valid UTF-8 text", file_path));
    return bytes;
}

void write_repo_file_text(std::string repo_path, std::string file_path, std::string content,
                          std::optional<std::string> expected_sha256, std::optional<std::uint32_t> reviewed_line,
                          std::optional<std::string> reviewed_text) {
    auto file = open_repo_file(repo_path, file_path);
    // A repository holding the home folder reaches the program's own settings and approvals.
    if (is_in_application_folder(file.place))
        throw CommandFailure("The program's own settings cannot be written as a repository file");
    if (is_home_dot_file(file.canonical_file))
        throw CommandFailure("The home folder's own settings (its dot-files and dot-folders) cannot be written as a repository file");
    if (content.size() > max_edit_bytes) throw CommandFailure("New content is too large (max 4 MB)");
    std::string current =
        read_edited_bytes(file, file_path, fmt::format("'{}' is a binary file \u2014 refusing to overwrite", file_path));
    if (expected_sha256) {
        std::string expected = *expected_sha256;
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (platform::sha256_hex(current) != expected)
            throw CommandFailure(fmt::format(
                "'{}' has changed on disk since it was loaded; reload it before applying the fix", file_path));
    }
    if (reviewed_text.has_value() != reviewed_line.has_value())
        throw CommandFailure("The reviewed text and its line are given together");
    if (reviewed_text && !holds_lines_at(current, *reviewed_line, *reviewed_text))
        throw CommandFailure(fmt::format(
            "'{}' no longer holds the reviewed code at line {}; the fix was not applied", file_path, *reviewed_line));
    // A unique temporary name per write (not per process), in the file's own
    // folder as opened above; the target keeps its mode.
    platform::ReplaceFileOptions options;
    std::string name = file.place.name;
    if (!git::is_valid_utf8(name)) name = "file";
    options.temporary_prefix = "." + name + ".quorvane-tmp-";
    options.temporary_suffix = "";
    auto written = platform::replace_file_contents_at(file.place.folder.fd(), file.place.name, content, options);
    if (written.stage == platform::ReplaceFileResult::Stage::write)
        throw CommandFailure("Failed to write temp file: " + written.error.message());
    if (written.stage == platform::ReplaceFileResult::Stage::finalize)
        throw CommandFailure("Failed to replace file: " + written.error.message());
}

}  // namespace quorvane::commands
