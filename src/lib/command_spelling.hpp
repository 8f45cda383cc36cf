#pragma once
// Whether a bound function's parameter or result is the type the page's command
// module spells for it. The command tables are generated with one check per
// argument and reply, so a table whose types the function does not have fails to
// compile instead of the page sending or reading the wrong shape.
#include <cstddef>
#include <string_view>
#include <tuple>

#include "lib/command_binding.hpp"
#include "lib/page_spelling.hpp"

namespace quorvane::lib {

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
