#pragma once
// Whether a bound function's parameter or result is the type the page's command
// module spells for it. The command tables are generated with one check per
// argument and reply, so a table whose types the function does not have fails to
// compile instead of the page sending or reading the wrong shape.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/event_channel.hpp"
#include "lib/command_binding.hpp"

namespace quorvane::lib {

namespace spelling_detail {

template <class T> struct is_vector : std::false_type {};
template <class T> struct is_vector<std::vector<T>> : std::true_type {};

// A type the page names itself: a record, a union of texts, a tuple ("[A[], B[]]").
constexpr bool names_a_type(std::string_view ts) {
    return !ts.empty() && ((ts[0] >= 'A' && ts[0] <= 'Z') || ts[0] == '[' || ts == "unknown");
}

constexpr std::string_view optional_suffix = " | null";

template <class T>
constexpr bool spelled_as(std::string_view ts) {
    if constexpr (nlohmann::detail::is_basic_json<T>::value) {
        return !ts.empty();  // any JSON value
    } else if constexpr (binding_detail::is_optional<T>::value) {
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
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ts == "string" || names_a_type(ts);
    } else if constexpr (std::is_same_v<T, commands::EventChannel>) {
        return ts == "Channel";
    } else {
        return names_a_type(ts);
    }
}

}  // namespace spelling_detail

template <auto Fn, std::size_t I>
constexpr bool argument_spelled_as(std::string_view ts, bool optional) {
    using T = std::tuple_element_t<I, typename binding_detail::fn_traits<decltype(Fn)>::args>;
    if constexpr (binding_detail::is_optional<T>::value)
        return optional && spelling_detail::spelled_as<typename T::value_type>(ts);
    else
        return !optional && spelling_detail::spelled_as<T>(ts);
}

template <auto Fn>
constexpr bool reply_spelled_as(std::string_view ts) {
    return spelling_detail::spelled_as<typename binding_detail::fn_traits<decltype(Fn)>::result>(ts);
}

}  // namespace quorvane::lib
