#pragma once
// A command's reply on its way to the page: a JSON value, or the same value
// already written as JSON text (large replies are written straight from their
// records, with no JSON tree in between). The page receives the same text either
// way; a caller that wants the value (a test, the command-line runner) reads it
// back with value() or by converting to the JSON type.
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvane::framework {

class Reply {
public:
    using Json = nlohmann::ordered_json;

    Reply() = default;
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Reply> && std::is_constructible_v<Json, T &&>)
    Reply(T&& value) : value_(std::forward<T>(value)) {}

    // A reply that is already JSON text (as the shared reply writer writes it).
    static Reply json_text(std::string text) {
        Reply reply;
        reply.text_ = std::move(text);
        return reply;
    }

    // The JSON text, when the reply was given as text.
    const std::optional<std::string>& text() const { return text_; }
    Json value() const { return text_ ? Json::parse(*text_) : value_; }
    // The value given as a value (null for a reply given as text).
    const Json& given_value() const { return value_; }
    operator Json() const { return value(); }

private:
    Json value_;
    std::optional<std::string> text_;
};

}  // namespace quorvane::framework
