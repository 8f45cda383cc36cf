/*
 * Decodes UTF-8 and cuts text into lines, fields and words. One function judges a byte sequence,
 * and decoding, validation and the white space tests rest on it, so they agree on what is
 * malformed and how many bytes it spans. Decoding and validation pass over runs of ASCII in blocks
 * and judge the rest one character at a time. Splitting and trimming return views into the
 * caller's text, which must outlive them.
 */
#include "git/text.hpp"

#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvane::git {
namespace {

// The length of the run of ASCII bytes at `from`: 64 bytes at a time where the
// machine has vectors, else as words, so that valid text costs about one pass at
// memory speed.
std::size_t ascii_run(std::string_view s, std::size_t from) {
    // The top bit of each of the eight bytes. It is clear in ASCII and set in all other bytes, so
    // one AND tests a whole word.
    constexpr std::uint64_t high_bits = 0x8080808080808080ull;
    const char* p = s.data();
    std::size_t i = from;
    const std::size_t n = s.size();
#ifdef __SSE2__
    // The bound keeps the loads inside the text, and they are unaligned ones because a run can
    // start at any address.
    while (i + 64 <= n) {
        const auto* block = reinterpret_cast<const __m128i*>(p + i);
        __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                   _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        // The mask gathers the top bits of the combined bytes. On a hit i stays at the start of
        // the block, and the narrower loops close in: with 200 bytes and the first non-ASCII one
        // at 70, they stop at 64, 64 and 64, and the byte loop reaches 70.
        if (_mm_movemask_epi8(any)) break;
        i += 64;
    }
#endif
    while (i + 32 <= n) {
        std::uint64_t w[4];
        // Copying avoids the alignment and aliasing rules that reading through a cast pointer
        // would break.
        std::memcpy(w, p + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & high_bits) break;
        i += 32;
    }
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & high_bits) break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i - from;
}

// U+FFFD in UTF-8, the same character code_point_at reports for malformed bytes.
constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Needs i inside the text. The length is at least 1 even for malformed bytes, so callers can step
// by it. E2 80 83 gives 0x2000 + 0 + 3 = 0x2003, a white space character.
std::uint32_t code_point_at(std::string_view s, std::size_t i, std::size_t& length) {
    auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
    std::size_t bad = 0;
    length = utf8_sequence_length(s, i, bad);
    if (length == 0) { length = bad; return 0xFFFD; }
    switch (length) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

bool is_white_space(std::uint32_t c) {
    // The range ends at 0x200A, so the zero width space 0x200B does not count.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// Returns 1 to 4 for a well-formed character at i, which must lie inside the text. Otherwise it
// returns 0 and puts the number of bytes to skip in bad, which is left untouched on success.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i, std::size_t& bad) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t need = 0;
    // These limits hold for the second byte only. E0 and F0 raise the lower one against overlong
    // forms, ED lowers the upper one against surrogates, and F4 lowers it to stop at U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1;
    else if (b0 == 0xE0) { need = 2; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) need = 2;
    else if (b0 == 0xED) { need = 2; hi = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) need = 2;
    else if (b0 == 0xF0) { need = 3; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) need = 3;
    else if (b0 == 0xF4) { need = 3; hi = 0x8F; }
    else { bad = 1; return 0; }
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size()) break;
        unsigned char b = byte(i + k);
        unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
    }
    if (k > need) return need + 1;
    // The bytes accepted so far form one malformed unit, and the one that broke it is judged
    // afresh. E2 82 41 gives 2, so the 41 survives as "A"; a character cut off by the end of the
    // text is handled the same way.
    bad = k;
    return 0;
}


std::string decode_utf8_lossy(std::string_view bytes) {
    std::string out;
    // Enough for valid text. A single bad byte grows to three, so the string may still have to
    // grow.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Fast path over ASCII runs.
        std::size_t start = i;
        i += ascii_run(bytes, i);
        out.append(bytes.data() + start, i - start);
        if (i >= bytes.size()) break;
        std::size_t bad = 0;
        std::size_t n = utf8_sequence_length(bytes, i, bad);
        if (n) {
            out.append(bytes.data() + i, n);
            i += n;
        } else {
            out.append(replacement);
            i += bad;
        }
    }
    return out;
}

// True exactly when decode_utf8_lossy would return the bytes unchanged.
bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        i += ascii_run(bytes, i);
        if (i >= bytes.size()) break;
        std::size_t bad = 0;
        std::size_t n = utf8_sequence_length(bytes, i, bad);
        if (!n) return false;
        i += n;
    }
    return true;
}

// The length is set on false too: it is then that of the first character or malformed unit, or 0
// for empty text.
bool starts_with_white_space(std::string_view text, std::size_t& length) {
    if (text.empty()) { length = 0; return false; }
    return is_white_space(code_point_at(text, 0, length));
}

std::string_view trim(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty() && starts_with_white_space(text, length)) text.remove_prefix(length);
    // From the end: step back over continuation bytes to the start of the last character.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t len = 0;
        std::uint32_t c = code_point_at(text, start, len);
        // The character must end exactly where the text ends, else stray continuation bytes follow
        // it and trimming stops. For "a" C2 A0, start goes from 2 to 1, the length is 2, and the
        // no-break space is removed.
        if (start + len != text.size() || !is_white_space(c)) break;
        text.remove_suffix(len);
    }
    return text;
}

// A final newline adds no empty line: "a\r\n\nb\n" gives "a", "" and "b". The '\r' is dropped only
// before a newline, so a last line without one keeps it.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Empty fields in the middle are kept, but a separator at the end adds none: with ',' as
// separator, "a,,b," gives "a", "" and "b".
std::vector<std::string_view> split_nul_fields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The last piece keeps the separators left in it, which lets a path with spaces come last: "1 x my
// file" cut into 3 gives "1", "x" and "my file". There is at least one piece, even for empty text.
std::vector<std::string_view> split_at_most(std::string_view text, char separator, std::size_t max_pieces) {
    std::vector<std::string_view> pieces;
    // Adding on the left, not subtracting on the right, keeps a limit of 0 from wrapping around.
    while (pieces.size() + 1 < max_pieces) {
        std::size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps the value small enough that the next multiplication
        // cannot overflow 64 bits. "4294967295" passes and "4294967296" is refused.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Goes by the first byte alone and does not check the rest. A stray continuation byte counts as 1,
// and a character cut short gives just the bytes that are there.
std::size_t first_char_length(std::string_view s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return n > s.size() ? s.size() : n;
}

namespace {

// The length of the white space character at `i`, or 0 when none stands there.
std::size_t white_space_at(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // ASCII needs no decoding: tab to carriage return, and the space.
    if (byte < 0x80) return (byte >= 0x09 && byte <= 0x0D) || byte == 0x20 ? 1 : 0;
    std::size_t length = 0;
    return starts_with_white_space(text.substr(i), length) ? length : 0;
}

}  // namespace

// The caller keeps the position in at and passes it back for the next word. An empty result means
// that nothing but white space was left.
std::string_view next_word(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        const std::size_t blank = white_space_at(text, at);
        if (blank == 0) break;
        at += blank;
    }
    const std::size_t start = at;
    while (at < text.size() && white_space_at(text, at) == 0) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        // Stepping by whole characters or malformed units keeps the position from landing inside
        // one, where the white space test would misread the bytes.
        code_point_at(text, at, length);
        at += length ? length : 1;
    }
    return text.substr(start, at - start);
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (auto word = next_word(text, at); !word.empty(); word = next_word(text, at)) words.push_back(word);
    return words;
}

std::string_view trim_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back to the start of the last character, then ask whether it is white space.
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t length = 0;
        // The view is cut at end, so white space already dropped cannot be decoded again. A
        // character that stops short of end is followed by stray bytes, which stay.
        if (!starts_with_white_space(text.substr(start, end - start), length) || start + length != end) break;
        end = start;
    }
    return text.substr(0, end);
}

// Keeps what a terminal would be left showing after each '\r' restarts a line: "10%\r50%\r100%\n"
// becomes "100%\n".
std::string last_progress_lines(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) return std::string(text);
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string_view shown;
        // Empty versions are passed over, so a line that ends in '\r' keeps its text.
        for (std::string_view version : split_nul_fields(line, '\r'))
            if (!version.empty()) shown = version;
        kept.append(shown);
        // Text that ends in a newline gets one more round with an empty line, which adds nothing
        // and returns here.
        if (end == std::string_view::npos) return kept;
        kept.push_back('\n');
        start = end + 1;
    }
}

}  // namespace quorvane::git
