#pragma once
// The reply records written as JSON text straight from their fields. Each record's
// writer is generated from its field list (lib/record_table/<family>.json, by
// tools/record_module.mjs) and declared in lib/record_writers.hpp; the page's types
// of the records come from the same lists. Commands that reply a record (or a list
// of records) reply this text; the JSON tree is never built.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/json_writer.hpp"
#include "lib/page_spelling.hpp"
#include "lib/record_writers.hpp"

namespace quorvane::lib {

// [commits, []]
void write_json(JsonWriter& out, const commands::GraphPage& v);

// The value of one field, as its type is written.
inline void write_value(JsonWriter& out, std::string_view text) { out.string(text); }
inline void write_value(JsonWriter& out, bool value) { out.boolean(value); }
inline void write_value(JsonWriter& out, std::uint32_t value) { out.number(value); }
inline void write_value(JsonWriter& out, std::uint64_t value) { out.number(value); }
inline void write_value(JsonWriter& out, std::int64_t value) { out.number(value); }
// Written by nlohmann itself, as the replies have always written their numbers with a fraction.
inline void write_value(JsonWriter& out, double value) { out.value(JsonWriter::Json(value)); }
// A member that holds JSON as it came (a reply's headers).
template <class J>
    requires std::is_same_v<J, JsonWriter::Json>
void write_value(JsonWriter& out, const J& value) {
    out.value(value);
}
inline void write_value(JsonWriter& out, git::LineType type) {
    switch (type) {
        case git::LineType::add: out.raw(R"("add")"); break;
        case git::LineType::remove: out.raw(R"("remove")"); break;
        default: out.raw(R"("context")"); break;
    }
}
template <class T>
    requires requires(JsonWriter& out, const T& record) { write_json(out, record); }
void write_value(JsonWriter& out, const T& record) {
    write_json(out, record);
}
template <class T>
void write_value(JsonWriter& out, const std::optional<T>& value) {
    if (value) write_value(out, *value);
    else out.null();
}
template <class T, class A>
void write_value(JsonWriter& out, const std::vector<T, A>& list) {
    out.begin_array();
    for (const auto& item : list) write_value(out, item);
    out.end_array();
}

template <class T, class A>
    requires requires(JsonWriter& out, const T& item) { write_json(out, item); }
void write_json(JsonWriter& out, const std::vector<T, A>& list) {
    write_value(out, list);
}

// A record's JSON value: the text its writer writes, read back.
template <class T>
nlohmann::ordered_json json_value_of(const T& record) {
    JsonWriter out;
    write_json(out, record);
    return nlohmann::ordered_json::parse(out.text());
}

// Whether a field's member has the type its list spells for the page.
template <class T>
constexpr bool field_spelled_as(std::string_view ts) {
    return spelling_detail::spelled_as<std::remove_cvref_t<T>>(ts);
}

namespace record_detail {

// Converts to any member's type, so that a record's members can be counted by how
// many of it the record's braces take.
struct any_member {
    template <class T>
    operator T() const;
};

}  // namespace record_detail

// How many members an aggregate record has.
template <class T, class... Taken>
constexpr std::size_t member_count() {
    if constexpr (requires { T{Taken{}..., record_detail::any_member{}}; })
        return member_count<T, Taken..., record_detail::any_member>();
    else
        return sizeof...(Taken);
}

}  // namespace quorvane::lib
