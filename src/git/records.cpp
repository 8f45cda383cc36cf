/*
 * Derives plain values from git's records and output: a diff's totals, whether a file's mode
 * changed, and the leading words of a listing.
 */
#include "git/records.hpp"

#include "git/text.hpp"

namespace quorvane::git {

DiffResult make_diff_result(std::vector<FileDiff> files) {
    DiffResult result;
    result.files = std::move(files);
    // Counted from `result.files`, since `files` has been moved from by now.
    result.stats.files_changed = static_cast<std::uint32_t>(result.files.size());
    for (const auto& f : result.files) {
        result.stats.insertions += f.additions;
        result.stats.deletions += f.deletions;
    }
    return result;
}

bool mode_changed(const FileDiff& v) { return v.old_mode && v.new_mode && *v.old_mode != *v.new_mode; }

std::optional<std::string> unchanged_mode(const FileDiff& v) {
    if (mode_changed(v)) return std::nullopt;
    // The modes are equal here or at most one is known, so whichever is set will do.
    return v.new_mode ? v.new_mode : v.old_mode;
}

std::vector<std::string> collect_first_words(std::string_view text, std::size_t skip) {
    std::vector<std::string> words;
    auto lines = split_lines(text);
    for (std::size_t i = skip; i < lines.size(); ++i) {
        std::string_view line = trim(lines[i]);
        if (line.empty()) continue;
        // Steps to the first white space or the line's end: "abc def" gives "abc".
        std::size_t end = 0, length = 0;
        while (end < line.size() && !starts_with_white_space(line.substr(end), length)) ++end;
        words.emplace_back(line.substr(0, end));
    }
    return words;
}

}  // namespace quorvane::git
