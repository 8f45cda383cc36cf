#pragma once
// The one way git's formatted output is read: a table of fields gives both the
// format argument and the reader of its records, so the two cannot disagree.
//
//   constexpr LogField<Commit> fields[] = {{"%H", set_hash}, {"%s", set_subject}};
//   constexpr FieldTable table(fields, FormatSyntax::log);
//   run_git(repo, {"log", table.format_argument()});   // --format=%H%x00%s
//   table.parse(output);                                 // one Commit per line
//
// Fields are separated by NUL, always, so no character of a name, an address or
// a subject can move a field; records are lines, so every field must be one that
// git prints on one line (%s, never %B).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "git/text.hpp"

namespace quorvane::git {

// `git log`-like commands spell NUL "%x00"; `for-each-ref` spells it "%00".
enum class FormatSyntax { log, ref };

// What becomes of text after a record's last field: dropped, or kept in that field.
enum class Rest { dropped, in_last_field };

template <class Record>
struct LogField {
    std::string_view placeholder;  // "%H", "%(refname:short)"
    void (*assign)(Record& record, std::string_view value);
};

template <class Record>
class FieldTable {
public:
    // `required`: how many leading fields a record needs to be read (all by default);
    // a line with fewer is skipped.
    constexpr FieldTable(std::span<const LogField<Record>> fields, FormatSyntax syntax, Rest rest = Rest::dropped,
                         std::size_t required = 0)
        : fields_(fields), syntax_(syntax), rest_(rest), required_(required ? required : fields.size()) {}

    // "--format=" followed by the placeholders joined by NUL.
    std::string format_argument() const {
        std::string format = "--format=";
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (i) format += syntax_ == FormatSyntax::log ? "%x00" : "%00";
            format += fields_[i].placeholder;
        }
        return format;
    }

    // One record; nullopt when the line has fewer than the required fields.
    std::optional<Record> parse_record(std::string_view line) const {
        auto values = split_at_most(line, '\0', fields_.size() + (rest_ == Rest::dropped ? 1 : 0));
        if (values.size() < required_) return std::nullopt;
        Record record{};
        for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i) fields_[i].assign(record, values[i]);
        return record;
    }

    // Every record of an output, in order; lines that cannot be read are skipped.
    std::vector<Record> parse(std::string_view output) const {
        std::vector<Record> records;
        for (auto line : split_lines(output))
            if (auto record = parse_record(line)) records.push_back(std::move(*record));
        return records;
    }

private:
    std::span<const LogField<Record>> fields_;
    FormatSyntax syntax_;
    Rest rest_;
    std::size_t required_;
};

}  // namespace quorvane::git
