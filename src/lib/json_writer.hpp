#pragma once
// The one writer of the JSON text of every command reply: values are appended to
// the text as they are written, with no JSON tree in between. The text is exactly
// what nlohmann's compact dump() writes for the same value with non-ASCII text kept
// and invalid UTF-8 replaced (the form the page has always received): the escapes
// \" \\ \b \f \n \r \t, other control characters as \u00xx, everything else as it
// stands (DEL, U+2028 and U+2029 included), each invalid sequence as U+FFFD.
//
// Commas are placed by the writer: a value or key that follows another value in
// the same object or array gets one.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::lib {

class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    // An object key; the value written next is its value.
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& number(std::uint64_t value);
    JsonWriter& number(std::int64_t value);
    JsonWriter& number(std::uint32_t value) { return number(static_cast<std::uint64_t>(value)); }
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    // JSON text written as it stands: a literal of the caller's own whose keys and
    // marks are already in their JSON form (`,"status":`), for the hottest writers.
    JsonWriter& raw(std::string_view json) {
        put(json);
        return *this;
    }
    // A whole JSON value, written as dump() writes it.
    JsonWriter& value(const Json& value);

    template <class T>
    JsonWriter& optional_number(const std::optional<T>& value) {
        return value ? number(*value) : null();
    }
    JsonWriter& optional_string(const std::optional<std::string>& value) { return value ? string(*value) : null(); }

    // Room for `bytes` more (a large reply's expected size, so that its text is not
    // copied as it grows).
    void reserve_more(std::size_t bytes) { room(bytes); }
    std::string_view text() const { return {buffer_.data(), used_}; }
    std::string take() {
        buffer_.resize(used_);
        used_ = 0;
        return std::move(buffer_);
    }

    // Internal: the writing helpers.
    // Makes room for `bytes` more and returns where they go.
    char* room(std::size_t bytes) {
        if (buffer_.size() - used_ < bytes) grow(bytes);
        return buffer_.data() + used_;
    }
    void put(char c) { *room(1) = c, ++used_; }
    void put(std::string_view text) {
        __builtin_memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void commit(std::size_t bytes) { used_ += bytes; }
    std::size_t size() const { return used_; }
    void truncate(std::size_t size) { used_ = size; }

private:
    // A comma, unless the value or key is the first of its object or array.
    void separate() {
        if (!used_) return;
        const char last = buffer_[used_ - 1];
        if (last != '[' && last != '{' && last != ':') put(',');
    }
    void grow(std::size_t bytes);
    void write_string(std::string_view text);
    // The text is buffer_[0, used_); the rest of buffer_ is room already made.
    std::string buffer_;
    std::size_t used_ = 0;
};

// The text of a string value alone, quotes included.
std::string json_string_text(std::string_view text);

}  // namespace quorvane::lib
