/*
 * Turns one `git log --follow` run into a list of entries. A single table of fields supplies the
 * format argument git is given and then parses each printed line, so what is asked for and what is
 * read stay in step. Lines that yield no hash are dropped, while a failure to start git or a
 * nonzero exit ends the whole call with an error.
 */
#include "git/file_history.hpp"

#include <fmt/format.h>

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

constexpr LogField<FileHistoryEntry> history_fields[] = {
    {"%H", [](FileHistoryEntry& e, std::string_view v) { e.hash = std::string(trim(v)); }},
    {"%h", [](FileHistoryEntry& e, std::string_view v) { e.short_hash = std::string(v); }},
    {"%an", [](FileHistoryEntry& e, std::string_view v) { e.author = std::string(v); }},
    {"%aI", [](FileHistoryEntry& e, std::string_view v) { e.date = std::string(v); }},
    {"%s", [](FileHistoryEntry& e, std::string_view v) { e.subject = std::string(v); }},
};

}  // namespace

const FieldTable<FileHistoryEntry> file_history_table{history_fields, FormatSyntax::log, Rest::in_last_field, 4};

std::optional<FileHistoryEntry> parse_file_history_line(std::string_view line) {
    auto entry = file_history_table.parse_record(line);
    if (!entry || entry->hash.empty()) return std::nullopt;
    return entry;
}

Result<std::vector<FileHistoryEntry>> file_history(const std::string& root, const std::string& path,
                                                   std::uint32_t count) {
    // Literal pathspecs: a path holding "*" or ":(" names only itself.
    auto run = run_git_capture(root, {"--literal-pathspecs", "log", "--follow", file_history_table.format_argument(),
                                      "-n", std::to_string(count), "--", path});
    if (!run) return fail(run.error());
    if (run->exit_code != 0)
        return fail(fmt::format("Failed to read the history of '{}': {}", path, trim(decode_utf8_lossy(run->err))));
    std::vector<FileHistoryEntry> entries;
    // The lines are views, so the decoded text sits in a variable that outlives the loop.
    const std::string output = decode_utf8_lossy(run->out);
    for (auto line : split_lines(output)) {
        // A carriage return left at the end would otherwise become part of the last field.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto entry = parse_file_history_line(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace quorvane::git
