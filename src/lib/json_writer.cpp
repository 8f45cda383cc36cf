#include "lib/json_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "git/text.hpp"

namespace quorvane::lib {
namespace {

// Whether a byte needs more than copying: a control character, a quote, a
// backslash, or the start of a non-ASCII sequence that must be checked.
constexpr bool plain_byte(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c < 0x80; }

// Whether any of the 8 bytes of `w` is not plain (the bit tricks of "has a zero
// byte" / "has a byte less than n").
constexpr bool word_needs_care(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return ((w - ones * 0x20) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\')) | w) & highs;
}

// The length of the run of plain bytes at `from`.
std::size_t plain_run(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i + 8 <= s.size()) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (word_needs_care(w)) break;
        i += 8;
    }
    while (i < s.size() && plain_byte(static_cast<unsigned char>(s[i]))) ++i;
    return i - from;
}

template <class T>
void append_integer(JsonWriter& out, T value) {
    char* at = out.room(24);
    auto [end, error] = std::to_chars(at, at + 24, value);
    (void)error;
    out.commit(static_cast<std::size_t>(end - at));
}

}  // namespace

void JsonWriter::grow(std::size_t bytes) {
    buffer_.resize(std::max(buffer_.size() * 2, std::max<std::size_t>(used_ + bytes, 256)));
}

// The string in quotes with its escapes; text with invalid UTF-8 (rare) is written
// by nlohmann itself, so that each replacement is its own, byte for byte.
void JsonWriter::write_string(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t mark = used_;
    char* at = room(s.size() + 2);
    *at++ = '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t run = plain_run(s, i);
        std::memcpy(at, s.data() + i, run);
        at += run;
        i += run;
        if (i >= s.size()) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            std::size_t bad = 0;
            const std::size_t n = git::utf8_sequence_length(s, i, bad);
            if (!n) {
                used_ = mark;
                std::string dumped = Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
                put(dumped);
                return;
            }
            std::memcpy(at, s.data() + i, n);
            at += n;
            i += n;
            continue;
        }
        // An escape: room for its six bytes and everything after it.
        used_ = static_cast<std::size_t>(at - buffer_.data());
        at = room(6 + (s.size() - i) + 1);
        const char* escape = nullptr;
        switch (c) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\b': escape = "\\b"; break;
            case '\f': escape = "\\f"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
        }
        if (escape) {
            *at++ = escape[0];
            *at++ = escape[1];
        } else {
            const char code[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            std::memcpy(at, code, 6);
            at += 6;
        }
        ++i;
    }
    *at++ = '"';
    used_ = static_cast<std::size_t>(at - buffer_.data());
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    put('{');
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    put('}');
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    put('[');
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    put(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    write_string(name);
    put(':');
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    separate();
    write_string(text);
    return *this;
}

JsonWriter& JsonWriter::number(std::uint64_t value) {
    separate();
    append_integer(*this, value);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    separate();
    append_integer(*this, value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    separate();
    put(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    put("null");
    return *this;
}

JsonWriter& JsonWriter::value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            begin_object();
            for (const auto& [name, member] : value.items()) {
                key(name);
                this->value(member);
            }
            return end_object();
        case Json::value_t::array:
            begin_array();
            for (const auto& element : value) this->value(element);
            return end_array();
        case Json::value_t::string: return string(value.get_ref<const std::string&>());
        case Json::value_t::boolean: return boolean(value.get<bool>());
        case Json::value_t::null: return null();
        case Json::value_t::number_unsigned: return number(value.get<std::uint64_t>());
        case Json::value_t::number_integer: return number(value.get<std::int64_t>());
        default:
            // Floating-point numbers and binary values: written by nlohmann itself.
            separate();
            put(value.dump(-1, ' ', false, Json::error_handler_t::replace));
            return *this;
    }
}

std::string json_string_text(std::string_view text) {
    JsonWriter out;
    out.string(text);
    return out.take();
}

}  // namespace quorvane::lib
