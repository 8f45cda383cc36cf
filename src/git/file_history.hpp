#pragma once
// One file's history, following renames: the commits that changed it, newest first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/field_table.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct FileHistoryEntry {
    std::string hash;
    std::string short_hash;
    std::string author;
    std::string date;  // author date, strict ISO 8601
    std::string subject;
};

// The fields: hash, short hash, author, date, subject (the subject may be missing
// and keeps whatever follows it).
extern const FieldTable<FileHistoryEntry> file_history_table;

// One record; nullopt without a hash.
std::optional<FileHistoryEntry> parse_file_history_line(std::string_view line);

// `git log --follow -n <count> -- <path>` with the path taken literally. A git
// failure: "Failed to read the history of '<path>': <git's message>".
Result<std::vector<FileHistoryEntry>> file_history(const std::string& root, const std::string& path,
                                                   std::uint32_t count);

}  // namespace quorvane::git
