#include "commands/apply/file_editor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "commands/command_checks.hpp"
#include "commands/path_arguments.hpp"
#include "git/repo_file.hpp"
#include "git/text.hpp"
#include "git/working_file.hpp"
#include "platform/replace_file.hpp"
#include "platform/sha256.hpp"

namespace quorvane::commands {
namespace {

constexpr std::size_t binary_probe_bytes = 8000;
constexpr std::size_t max_edit_bytes = 4 * 1024 * 1024;

bool looks_binary(std::string_view bytes) {
    return bytes.substr(0, binary_probe_bytes).find('\0') != std::string_view::npos;
}

// The canonical path of an existing, non-directory file inside the repository.
std::filesystem::path resolve_repo_path(const std::string& repo_path, const std::string& file_path) {
    require_no_nul(repo_path);
    const std::string root = take(git::resolve_repo_root(repo_path));
    auto file = take(git::resolve_repo_file(root, file_path, "Accessing .git internals is not allowed"));
    std::error_code error;
    if (std::filesystem::is_directory(file.canonical_file, error))
        throw CommandFailure(fmt::format("'{}' is a directory", file_path));
    return file.canonical_file;
}

}  // namespace

std::string read_repo_file_text(std::string repo_path, std::string file_path) {
    const auto path = resolve_repo_path(repo_path, file_path);
    auto bytes = git::read_whole_file(path);
    if (!bytes) throw CommandFailure("Failed to read file: " + bytes.error());
    if (looks_binary(bytes.value())) throw CommandFailure(fmt::format("'{}' is a binary file", file_path));
    if (bytes->size() > max_edit_bytes)
        throw CommandFailure(fmt::format("'{}' is too large to edit here (max 4 MB)", file_path));
    if (!git::is_valid_utf8(bytes.value()))
        throw CommandFailure(fmt::format("'{}' is not valid UTF-8 text", file_path));
    return std::move(bytes).value();
}

void write_repo_file_text(std::string repo_path, std::string file_path, std::string content,
                          std::optional<std::string> expected_sha256) {
    const auto path = resolve_repo_path(repo_path, file_path);
    if (content.size() > max_edit_bytes) throw CommandFailure("New content is too large (max 4 MB)");
    auto current = git::read_whole_file(path);
    if (!current) throw CommandFailure("Failed to read file: " + current.error());
    if (looks_binary(current.value()))
        throw CommandFailure(fmt::format("'{}' is a binary file \u2014 refusing to overwrite", file_path));
    if (expected_sha256) {
        std::string expected = *expected_sha256;
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (platform::sha256_hex(current.value()) != expected)
            throw CommandFailure(fmt::format(
                "'{}' has changed on disk since it was loaded; reload it before applying the fix", file_path));
    }
    if (!path.has_parent_path()) throw CommandFailure("Cannot resolve parent directory");
    // A unique temporary name per write (not per process), beside the target;
    // the target keeps its mode.
    platform::ReplaceFileOptions options;
    std::string name = path.filename().string();
    if (!git::is_valid_utf8(name)) name = "file";
    options.temporary_prefix = "." + name + ".quorvane-tmp-";
    options.temporary_suffix = "";
    auto written = platform::replace_file_contents(path, content, options);
    if (written.stage == platform::ReplaceFileResult::Stage::write)
        throw CommandFailure("Failed to write temp file: " + written.error.message());
    if (written.stage == platform::ReplaceFileResult::Stage::finalize)
        throw CommandFailure("Failed to replace file: " + written.error.message());
}

}  // namespace quorvane::commands
