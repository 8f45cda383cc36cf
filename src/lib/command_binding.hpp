#pragma once
// Binds a plain C++ function to a command name and its camelCase argument keys:
//
//   command<"get_file_diff", &commands::get_file_diff, "path", "commit", "filePath", "isMerge">()
//
// Arguments are decoded one after another in declaration order; the first one
// that fails rejects the call and the body does not run. std::optional
// parameters are empty when the key is absent or null. Keys that name no
// parameter are ignored. The function's result is written as JSON text by the
// shared reply writer: straight from the record where it has a text writer
// (lib/record_json.hpp), else from its JSON value (void and an empty optional
// reply null).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "commands/event_channel.hpp"
#include "git/failure_table.hpp"
#include "git/repository_programs.hpp"
#include "lib/command_entry.hpp"
#include "lib/record_json.hpp"

namespace quorvane::lib {

// The framework-level rejection of a call whose arguments do not decode.
class ArgumentRejection : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The refusal of a path argument that holds a NUL: the system would cut the path
// there and act on another file than the one the text names.
inline constexpr std::string_view NUL_IN_PATH = git::repository_refusal_templates[static_cast<std::size_t>(git::RepositoryRefusal::path_holds_nul)];
// The refusal of a path's byte form that does not decode to a path.
inline constexpr std::string_view MALFORMED_PATH_BYTES = "The path's byte form is malformed";

// Whether an argument key names a path (or a list of paths): "path", or a key
// ending in "Path" or "Paths" ("repoPath", "filePath", "filePaths", ...).
constexpr bool is_path_key(std::string_view key) {
    return key == "path" || key.ends_with("Path") || key.ends_with("Paths");
}

template <std::size_t N>
struct fixed_string {
    char text[N]{};
    constexpr fixed_string(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

namespace binding_detail {

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

template <class F> struct fn_traits;
template <class R, class... A> struct fn_traits<R (*)(A...)> {
    using result = R;
    using args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

std::string json_kind(const Json& value);
// Throws ArgumentRejection(NUL_IN_PATH) when a path argument's text (or any text of
// a list) holds a NUL; every command's paths are checked here, before its body runs.
void refuse_nul_in_path(const Json& value);
// A path argument (or list of them) with each byte form (git/path_bytes.hpp) turned
// back into the path's exact bytes; nullopt when the value holds none. Throws
// ArgumentRejection when a byte form is malformed.
std::optional<Json> paths_from_byte_forms(const Json& value);
[[noreturn]] void reject_invalid(std::string_view command, std::string_view key, const std::string& reason);
commands::EventChannel decode_channel(const Json& value, std::string_view key, CallContext& context);

template <class T>
T decode_value(const Json& value, std::string_view key, CallContext& context) {
    if constexpr (std::is_same_v<T, commands::EventChannel>) {
        return decode_channel(value, key, context);
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            reject_invalid(context.command, key, "invalid type: " + json_kind(value) + ", expected a string");
        return value.template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            reject_invalid(context.command, key, "invalid type: " + json_kind(value) + ", expected a boolean");
        return value.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer())
            reject_invalid(context.command, key, "invalid type: " + json_kind(value) + ", expected an integer");
        if (value.is_number_unsigned()) {
            if (auto v = value.template get<std::uint64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
        } else {
            if (auto v = value.template get<std::int64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
        }
        reject_invalid(context.command, key, "invalid value: integer `" + value.dump() + "`, out of range");
    } else {
        try {
            return value.template get<T>();
        } catch (const nlohmann::json::exception& error) {
            std::string reason = error.what();
            if (auto close = reason.find("] "); reason.starts_with("[json.exception") && close != std::string::npos)
                reason.erase(0, close + 2);
            reject_invalid(context.command, key, reason);
        }
    }
}

template <class T>
T decode_arg(const Json& args, std::string_view key, CallContext& context) {
    auto found = args.is_object() ? args.find(key) : args.end();
    std::optional<Json> from_bytes;
    if (found != args.end() && is_path_key(key)) {
        from_bytes = paths_from_byte_forms(*found);
        refuse_nul_in_path(from_bytes ? *from_bytes : *found);
    }
    if constexpr (is_optional<T>::value) {
        if (found == args.end() || found->is_null()) return std::nullopt;
        return decode_value<typename T::value_type>(from_bytes ? *from_bytes : *found, key, context);
    } else {
        if (found == args.end())
            throw ArgumentRejection("command " + std::string(context.command) + " missing required key " +
                                    std::string(key));
        return decode_value<T>(from_bytes ? *from_bytes : *found, key, context);
    }
}

template <class V>
concept has_text_writer = requires(JsonWriter& out, const V& value) { write_json(out, value); };

template <class V>
void write_reply(JsonWriter& out, const V& value) {
    if constexpr (is_optional<V>::value) {
        if (!value) out.null();
        else write_reply(out, *value);
    } else if constexpr (has_text_writer<V>) {
        write_json(out, value);
    } else if constexpr (std::is_same_v<V, Json>) {
        out.value(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        out.string(value);
    } else {
        out.value(Json(value));
    }
}

template <class R>
framework::Reply to_reply(R&& result) {
    JsonWriter out;
    write_reply(out, static_cast<const std::decay_t<R>&>(result));
    return framework::Reply::json_text(out.take());
}

template <auto Fn, fixed_string... Keys>
framework::Reply run_bound(const Json& args, CallContext& context) {
    using traits = fn_traits<decltype(Fn)>;
    static_assert(traits::arity == sizeof...(Keys), "each parameter needs exactly one argument key");
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // Braced initialisation decodes strictly left to right: the first bad argument wins.
        typename traits::args values{
            decode_arg<std::tuple_element_t<I, typename traits::args>>(args, Keys.view(), context)...};
        if constexpr (std::is_void_v<typename traits::result>) {
            std::apply(Fn, std::move(values));
            return framework::Reply::json_text("null");
        } else {
            return to_reply(std::apply(Fn, std::move(values)));
        }
    }(std::make_index_sequence<sizeof...(Keys)>{});
}

template <framework::Reply (*Run)(const Json&, CallContext&)>
framework::Reply run_writing(const Json& args, CallContext& context) {
    git::WritingCommand writing;
    return Run(args, context);
}

}  // namespace binding_detail

template <fixed_string Name, auto Fn, fixed_string... Keys>
constexpr CommandEntry command() {
    return CommandEntry{Name.view(), &binding_detail::run_bound<Fn, Keys...>};
}

// A command that changes the repository: the programs its configuration names
// (hooks, filters, an fsmonitor hook) run for it, as git users expect. Every
// other command only reads, and none of them run (git/repository_programs.hpp).
template <fixed_string Name, auto Fn, fixed_string... Keys>
constexpr CommandEntry writing_command() {
    return CommandEntry{Name.view(), &binding_detail::run_writing<&binding_detail::run_bound<Fn, Keys...>>};
}

}  // namespace quorvane::lib
