/*
 * Walks UTF-8 text one code point at a time to tell whether it is well formed or holds only white
 * space. Both checks shorten their own view of the text through one strict decoder and stop at the
 * first failure. Empty text passes both.
 */
#include "commands/settings/unicode_text.hpp"

#include <cstdint>
#include <optional>

namespace quorvane::commands {

namespace {

// Decodes the code point at the front of `text` and removes it; nothing when malformed.
std::optional<char32_t> take_code_point(std::string_view& text) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Read before any length check, so the text must not be empty; both callers' loops ensure
    // that.
    std::uint8_t lead = byte(0);
    std::size_t length;
    char32_t value;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length, this catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is
    // refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    text.remove_prefix(length);
    return value;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    while (!text.empty())
        if (!take_code_point(text)) return false;
    return true;
}

bool is_blank_text(std::string_view text) {
    while (!text.empty()) {
        auto c = take_code_point(text);
        // Malformed text counts as not blank.
        if (!c || !is_white_space(*c)) return false;
    }
    return true;
}

}  // namespace quorvane::commands
