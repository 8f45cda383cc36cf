/*
 * Finds staged lines that neither HEAD nor the working file holds, which a write to the index
 * would lose for good. It reads line numbers out of two diffs that share the index as one side,
 * and intersects them. The other functions compare those numbers with the lines a write takes,
 * then refuse the write for files whose loss was not agreed to. Line numbers are those of the
 * index as it stands, so the checks must run before the write.
 */
#include "git/staged_lines.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "git/checked_run.hpp"
#include "git/failure.hpp"
#include "git/staged_versions.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// A few files named, the rest counted: a refusal stays readable over a large index.
constexpr std::size_t named_at_most = 8;

enum class Side { removed_from_old, added_to_new };

// The start line of one range of a hunk header ("-12,3" or "+7"), 0 when unreadable.
std::uint64_t range_start(std::string_view header, char sign) {
    // In "@@ -12,3 +7 @@" the search for " -" leads to 12, where parsing stops at the comma, and "
    // +" leads to 7.
    const std::size_t at = header.find(std::string(" ") + sign);
    if (at == std::string_view::npos) return 0;
    std::uint64_t start = 0;
    const char* first = header.data() + at + 2;
    std::from_chars(first, header.data() + header.size(), start);
    return start;
}

// The numbers of the lines a diff of one file removes from its old side or adds to its new side,
// read from the hunks' bodies (a hunk may hold context lines between its changes).
std::set<std::uint64_t> changed_lines(std::string_view diff, Side side) {
    std::set<std::uint64_t> found;
    bool in_hunk = false;
    std::uint64_t old_line = 0, new_line = 0;
    for (std::string_view line : split_lines(diff)) {
        if (line.starts_with("@@")) {
            in_hunk = true;
            // Each side counts separately from its own start. After "@@ -5 +5,2 @@", one removed
            // and two added lines give 5 for the old side, or 5 and 6 for the new.
            old_line = range_start(line, '-');
            new_line = range_start(line, '+');
            continue;
        }
        // Outside a hunk, the "---" and "+++" file headers would otherwise be counted as a removed
        // and an added line.
        if (!in_hunk || line.empty()) continue;
        switch (line.front()) {
            case ' ': ++old_line, ++new_line; break;
            case '-':
                if (side == Side::removed_from_old) found.insert(old_line);
                ++old_line;
                break;
            case '+':
                if (side == Side::added_to_new) found.insert(new_line);
                ++new_line;
                break;
            // Git's note about a missing final newline is a line of neither side, so no counter
            // moves.
            case '\\': break;
            default: in_hunk = false;  // the next file's header
        }
    }
    return found;
}

// Every line as bytes (--text), without context, whatever the user's configuration says.
std::string line_diff(const std::string& repo, const std::string& path, bool staged) {
    // With suppressBlankEmpty on, a blank context line would lose its leading space and be skipped
    // by changed_lines, shifting every later number in the hunk.
    GitArgs args{"-c", "diff.suppressBlankEmpty=false", "-c", "diff.interHunkContext=0", "diff"};
    if (staged) args.push_back("--cached");
    for (const char* option : {"-U0", "--text", "--no-color", "--no-ext-diff", "--no-textconv", "--no-renames",
                               "--ignore-submodules", "--src-prefix=a/", "--dst-prefix=b/", "--"})
        args.emplace_back(option);
    args.push_back(path);
    return run_ok(repo, args);
}

std::set<std::uint64_t> only_in_index(const std::string& repo, const std::string& path) {
    const std::set<std::uint64_t> added = changed_lines(line_diff(repo, path, true), Side::added_to_new);
    if (added.empty()) return added;
    const std::set<std::uint64_t> changed_on_disk = changed_lines(line_diff(repo, path, false), Side::removed_from_old);
    std::set<std::uint64_t> both;
    std::set_intersection(added.begin(), added.end(), changed_on_disk.begin(), changed_on_disk.end(), std::inserter(both, both.end()));
    return both;
}

}  // namespace

Result<std::set<std::uint64_t>> staged_only_lines(const std::string& repo, const std::string& path) {
    return checked([&] { return only_in_index(repo, path); });
}

std::set<std::uint64_t> index_lines_replaced_by(std::string_view patch, bool reversed) {
    // The index is the patch's old side when it is applied forward and its new side when it is
    // reversed, so those are the lines that disappear.
    return changed_lines(patch, reversed ? Side::added_to_new : Side::removed_from_old);
}

Result<std::vector<std::string>> staged_lines_dropped(const std::string& repo, const std::vector<IndexLinesTaken>& taken) {
    return checked([&] {
        std::vector<std::string> dropped;
        for (const auto& write : taken) {
            const std::set<std::uint64_t> kept_nowhere = only_in_index(repo, write.path);
            // Without a line list the write replaces the file's whole staged version, so a single
            // line held only there is enough.
            const bool drops = write.lines ? std::any_of(write.lines->begin(), write.lines->end(),
                                                         [&](std::uint64_t line) { return kept_nowhere.contains(line); })
                                           : !kept_nowhere.empty();
            if (drops) dropped.push_back(write.path);
        }
        return dropped;
    });
}

Result<std::vector<std::string>> staging_would_drop(const std::string& repo, const std::optional<std::string>& scope) {
    return checked([&] {
        // Only a staged version unlike both HEAD and the working file can hold such lines.
        const std::vector<std::string> candidates = staged_versions_only_in_index(repo, "HEAD", scope).value();
        std::vector<IndexLinesTaken> taken;
        for (const auto& path : candidates) taken.push_back({path, std::nullopt});
        return staged_lines_dropped(repo, taken).value();
    });
}

void refuse_unconsented_drops(const std::vector<std::string>& dropped, const std::optional<std::vector<std::string>>& consented,
                              RepositoryRefusal kind) {
    std::vector<std::string> unconsented;
    // No consent given counts the same as an empty list. Paths are compared by their exact bytes
    // and decoded only for the message.
    for (const auto& path : dropped)
        if (!consented || std::find(consented->begin(), consented->end(), path) == consented->end()) unconsented.push_back(path);
    if (unconsented.empty()) return;
    std::string names;
    for (std::size_t i = 0; i < unconsented.size() && i < named_at_most; ++i)
        names += (names.empty() ? "" : ", ") + decode_utf8_lossy(unconsented[i]);
    // With ten such files, eight are named and " (+2)" follows.
    if (unconsented.size() > named_at_most) names += fmt::format(" (+{})", unconsented.size() - named_at_most);
    throw GitError(repository_refusal(kind, names));
}

}  // namespace quorvane::git
