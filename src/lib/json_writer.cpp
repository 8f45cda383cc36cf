#include "lib/json_writer.hpp"

#include <charconv>
#include <cstring>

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

// The length of the valid UTF-8 sequence starting at `s[i]` (a byte >= 0x80), or 0.
std::size_t valid_sequence_length(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = at(i);
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1;
    else if (b0 == 0xE0) { need = 2; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) need = 2;
    else if (b0 == 0xED) { need = 2; hi = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) need = 2;
    else if (b0 == 0xF0) { need = 3; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) need = 3;
    else if (b0 == 0xF4) { need = 3; hi = 0x8F; }
    else return 0;
    if (i + need >= s.size()) return 0;
    for (std::size_t k = 1; k <= need; ++k) {
        const unsigned char b = at(i + k);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    }
    return need + 1;
}

// Appends the escaped body of valid UTF-8 text; false (nothing appended) when
// the text holds an invalid sequence.
bool append_escaped(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t mark = out.size();
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t run = i + plain_run(s, i);
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t n = valid_sequence_length(s, i);
            if (!n) {
                out.resize(mark);
                return false;
            }
            out.append(s.data() + i, n);
            i += n;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, 6);
            }
        }
        ++i;
    }
    return true;
}

void append_string(std::string& out, std::string_view s) {
    out += '"';
    if (!append_escaped(out, s)) {
        // Text with invalid UTF-8 (rare): the replacement is nlohmann's own, byte for byte.
        std::string dumped = nlohmann::ordered_json(std::string(s)).dump(-1, ' ', false,
                                                                         nlohmann::ordered_json::error_handler_t::replace);
        out.append(dumped, 1, dumped.size() - 2);
    }
    out += '"';
}

template <class T>
void append_integer(std::string& out, T value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    out.append(digits, end);
}

}  // namespace

void JsonWriter::separate() {
    if (text_.empty()) return;
    const char last = text_.back();
    if (last != '[' && last != '{' && last != ':') text_ += ',';
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    text_ += '{';
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    text_ += '}';
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    text_ += '[';
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    text_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    append_string(text_, name);
    text_ += ':';
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    separate();
    append_string(text_, text);
    return *this;
}

JsonWriter& JsonWriter::number(std::uint64_t value) {
    separate();
    append_integer(text_, value);
    return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
    separate();
    append_integer(text_, value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    separate();
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    text_ += "null";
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
            text_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return *this;
    }
}

std::string json_string_text(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_string(out, text);
    return out;
}

}  // namespace quorvane::lib
