#pragma once
// Whether a C++ type is the type the page spells for it ("string", "number | null",
// "DiffLine[]", "\"add\" | \"remove\""), for the generated checks that a command's
// arguments and reply, and a reply record's fields, are what the page reads.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/event_channel.hpp"

namespace quorvane::lib::spelling_detail {

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};

// A type the page names itself: a record, a union of texts, a tuple ("[A[], B[]]").
constexpr bool names_a_type(std::string_view ts) {
    return !ts.empty() && ((ts[0] >= 'A' && ts[0] <= 'Z') || ts[0] == '[' || ts == "unknown");
}

constexpr std::string_view optional_suffix = " | null";

template <class T>
constexpr bool spelled_as(std::string_view ts) {
    if constexpr (nlohmann::detail::is_basic_json<T>::value) {
        return !ts.empty();  // any JSON value
    } else if constexpr (is_optional<T>::value) {
        return ts.ends_with(optional_suffix) &&
               spelled_as<typename T::value_type>(ts.substr(0, ts.size() - optional_suffix.size()));
    } else if constexpr (is_vector<T>::value) {
        return (ts.ends_with("[]") && spelled_as<typename T::value_type>(ts.substr(0, ts.size() - 2))) ||
               ts == "unknown";
    } else if constexpr (std::is_void_v<T>) {
        return ts == "null";
    } else if constexpr (std::is_same_v<T, bool>) {
        return ts == "boolean";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return ts == "number";
    } else if constexpr (std::is_enum_v<T>) {
        return ts.starts_with('"');  // written as one of its names
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return ts == "string" || ts.starts_with('"') || names_a_type(ts);
    } else if constexpr (std::is_same_v<T, commands::EventChannel>) {
        return ts == "Channel";
    } else {
        return names_a_type(ts);
    }
}

}  // namespace quorvane::lib::spelling_detail
