/*
 * Answers three text queries about a repository: numbered lines of one file, matching lines, and
 * the list of tracked paths. Each tool first turns the given path into the repository root, then
 * asks git or opens the file from the root's folder, and builds its answer up to a fixed cap with
 * a note on what was left out. Git output is not shown as it stands for a search: each match is
 * compared with the file in place first. Bytes are decoded to UTF-8 late, after the checks that
 * need the raw bytes.
 */
#include "commands/repo_tools/repo_tools.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "commands/command_checks.hpp"
#include "commands/path_arguments.hpp"
#include "commands/repo_file_open.hpp"
#include "git/check_ignore.hpp"
#include "git/grep.hpp"
#include "git/ls_files.hpp"
#include "git/repo_file.hpp"
#include "git/text.hpp"
#include "git/working_file.hpp"
#include "platform/bounded_file.hpp"
#include "platform/folder_beneath.hpp"

namespace quorvane::commands {
namespace {

constexpr std::size_t binary_probe_bytes = 8000;
constexpr std::size_t decoded_bytes = 262'144;
constexpr std::size_t max_read_lines = 2000;
constexpr std::size_t max_grep_lines = 200;
constexpr std::size_t max_listed_paths = 2000;
// Matches in a larger file are not shown: they cannot be confirmed in place.
constexpr std::uint64_t largest_searched_file = 256ull * 1024 * 1024;

// The NUL check has to come before the root is resolved, because that step already works with the
// path.
std::string tool_root(const std::string& repo_path) {
    require_no_nul(repo_path);
    return take(git::resolve_repo_root(repo_path));
}

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters stay intact and the result does
// not depend on the locale.
std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// Refuses a file git ignores, by the name the caller gave and by the file it
// really is; a check that cannot be made refuses too.
void refuse_ignored(const std::string& root, const std::string& given, const std::string& resolved,
                    const std::string& file_path) {
    // Ignore rules match names, so a link with an ordinary name could lead to an ignored file, and
    // an ignored name to an ordinary one. Either name being ignored is enough to refuse.
    for (const std::string& relative : {given, resolved}) {
        auto ignored = git::is_path_ignored(root, relative);
        if (!ignored)
            throw CommandFailure(
                fmt::format("Cannot check whether '{}' is gitignored, so it is not readable: {}", file_path, ignored.error()));
        if (ignored.value())
            throw CommandFailure(fmt::format(
                "'{}' is gitignored (often local secrets or machine-specific config) and is not readable by the AI review",
                file_path));
    }
}

// The matches that the file, reached from the repository's folder without
// following a link, holds at their lines. git follows a folder of the working
// tree that is a link, or was swapped for one while it read: a line it found in
// a file elsewhere is dropped, never shown.
std::vector<git::GrepMatch> matches_in_place(const std::filesystem::path& canonical_root,
                                             const std::vector<git::GrepMatch>& matches) {
    std::vector<git::GrepMatch> kept;
    // Handles neighbouring matches of one path as a group, so the file is opened and read once for
    // them. Paths a, a, b give the index ranges 0 to 2 and 2 to 3, the end not included. A file
    // that cannot be opened or read loses its matches without an error.
    for (std::size_t first = 0; first < matches.size();) {
        std::size_t end = first;
        while (end < matches.size() && matches[end].path == matches[first].path) ++end;
        auto place = platform::open_folder_beneath(canonical_root, std::string(matches[first].path));
        if (!place.error) {
            auto read = platform::read_file_up_to_at(place.folder.fd(), place.name, largest_searched_file);
            if (read.ok()) {
                const auto lines = git::split_lines(read.bytes);
                for (std::size_t i = first; i < end; ++i) {
                    const auto line = matches[i].line;
                    std::string_view text = matches[i].text;  // split_lines leaves a line's CR out too
                    if (text.ends_with('\r')) text.remove_suffix(1);
                    // Line numbers start at 1, so a 0 must be rejected before the subtraction
                    // wraps around. The text has to be equal as well: a line edited or moved since
                    // git read it is dropped.
                    if (line >= 1 && line <= lines.size() && lines[line - 1] == text) kept.push_back(matches[i]);
                }
            }
        }
        first = end;
    }
    return kept;
}

}  // namespace

std::string repo_read_file(std::string repo_path, std::string file_path, std::optional<std::uint32_t> offset,
                           std::optional<std::uint32_t> limit) {
    const std::string root = tool_root(repo_path);
    auto file = take(git::resolve_repo_file(root, file_path, "Reading .git internals is not allowed"));
    std::error_code error;
    // The overload with an error code does not throw; if the type cannot be found out here, the
    // later open or read reports the problem.
    if (std::filesystem::is_directory(file.canonical_file, error))
        throw CommandFailure(fmt::format("'{}' is a directory. Use list_files to browse it.", file_path));
    std::string given = file_path;
    // Git is asked with forward slashes, while messages keep the spelling the caller used.
    std::replace(given.begin(), given.end(), '\\', '/');
    refuse_ignored(file.canonical_root.string(), given, file.relative, file_path);

    // Only the part that is shown is read, reached from the repository's folder
    // without following a link: type and size first, then at most that much.
    auto place = open_repo_folder_of(file.canonical_root, file.relative);
    if (place.error) throw CommandFailure("Failed to read file: " + place.error.message());
    auto read = read_repo_file_at(place, file_path, decoded_bytes);
    if (!read.ok()) throw CommandFailure("Failed to read file: " + read.message);
    const std::string& bytes = read.bytes;
    // The NUL is looked for in the raw bytes, before decoding. substr stops at the end of the
    // content, so files shorter than the probe, even empty ones, need no case of their own.
    if (std::string_view(bytes).substr(0, binary_probe_bytes).find('\0') != std::string_view::npos)
        return fmt::format("(binary file, {} bytes \u2014 content not shown)", read.size);

    const bool large = read.truncated;
    // The byte cap can fall in the middle of a character, so the decoding has to put up with an
    // incomplete sequence at the end.
    const std::string text = git::decode_utf8_lossy(bytes);
    const auto lines = git::split_lines(text);
    // Offsets count from 1; a missing offset or 0 means the first line. The limit can only lower
    // the cap: 5000 still gives 2000 lines, and 0 gives none, which ends in the "no lines in
    // range" answer.
    const std::size_t start = offset && *offset > 0 ? *offset : 1;
    const std::size_t maximum = limit && *limit < max_read_lines ? *limit : max_read_lines;
    std::string out;
    std::size_t emitted = 0;
    for (std::size_t n = start; n <= lines.size() && emitted < maximum; ++n, ++emitted) {
        std::string_view line = lines[n - 1];
        if (line.ends_with('\r')) line.remove_suffix(1);
        out += fmt::format("{:>5}| {}\n", n, line);
    }
    if (emitted == 0) return fmt::format("(no lines in range \u2014 file has {} lines)", lines.size());
    // When the byte cap cut the read, lines.size() counts only the part that was read; the "+"
    // marks the number as a lower bound.
    if (emitted == maximum || large)
        out += fmt::format("... (truncated \u2014 file has {} lines{}; use offset/limit to read more)\n", lines.size(),
                           large ? "+, large file" : "");
    return out;
}

std::string repo_grep(std::string repo_path, std::string pattern, std::optional<std::string> file_glob) {
    const std::string root = tool_root(repo_path);
    if (git::trim(pattern).empty()) throw CommandFailure("Search pattern must not be empty");
    // A blank glob counts as no glob, so the search covers the tracked files without that
    // restriction.
    if (file_glob && git::trim(*file_glob).empty()) file_glob.reset();
    if (file_glob) require_no_nul(*file_glob);
    auto run = take(git::grep_tracked_files(root, pattern, file_glob));
    // git grep exits with 1 when nothing matched, which is an answer and not a failure. Other
    // non-zero codes are errors, explained by its error output.
    if (run.exit_code == 1) return "No matches found.";
    if (run.exit_code != 0) throw CommandFailure(std::string(git::trim(git::decode_utf8_lossy(run.err))));
    auto canonical_root = git::canonical_path(root);
    if (!canonical_root) throw CommandFailure("Cannot resolve repository root: " + canonical_root.error());

    // Only the kept lines are decoded; the rest are counted.
    const auto matches = matches_in_place(canonical_root.value(), git::parse_grep_matches(run.out));
    if (matches.empty()) return "No matches found.";
    std::string out;
    // The cap applies to confirmed matches: 250 of them give 200 lines and a note of 50 more.
    const std::size_t kept = std::min(matches.size(), max_grep_lines);
    for (std::size_t i = 0; i < kept; ++i) {
        if (i) out += '\n';
        out += git::decode_utf8_lossy(matches[i].path);
        out += fmt::format(":{}:", matches[i].line);
        out += git::decode_utf8_lossy(matches[i].text);
    }
    if (const std::size_t more = matches.size() - kept; more > 0)
        out += fmt::format("\n... (truncated \u2014 {} more matching lines; narrow the pattern or use file_glob)", more);
    return out;
}

std::string repo_list_files(std::string repo_path, std::optional<std::string> filter) {
    const std::string root = tool_root(repo_path);
    auto run = take(git::list_tracked_files(root));
    if (run.exit_code != 0) throw CommandFailure(std::string(git::trim(git::decode_utf8_lossy(run.err))));
    // The filter is a plain substring, compared without ASCII case, not a glob. Without one the
    // needle is empty and no path is skipped.
    const std::string needle = filter ? lower_ascii(*filter) : std::string();
    const std::string listing = git::decode_utf8_lossy(run.out);
    std::string out;
    std::size_t kept = 0;
    for (auto path : git::split_lines(listing)) {
        if (!needle.empty() && lower_ascii(std::string(path)).find(needle) == std::string::npos) continue;
        // Counting goes on past the cap so that the closing note can give the rest: 2500 fitting
        // paths list 2000 and report 500 more.
        if (++kept > max_listed_paths) continue;
        if (kept > 1) out += '\n';
        out += path;
    }
    if (kept == 0) return "No files found.";
    if (kept > max_listed_paths)
        out += fmt::format("\n... (truncated \u2014 {} more files; use a filter)", kept - max_listed_paths);
    return out;
}

}  // namespace quorvane::commands
