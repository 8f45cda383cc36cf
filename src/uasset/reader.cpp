#include "uasset/reader.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvane::uasset {

void PackageReader::ensure_available(std::uint64_t n) const {
    if (available() < n)
        throw ParseError(fmt::format("unexpected end of file at offset {} (need {} bytes)", position_, n));
}

std::uint8_t PackageReader::read_u8() {
    ensure_available(1);
    return data_[position_++];
}

std::uint16_t PackageReader::read_u16() {
    ensure_available(2);
    std::uint16_t v = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return v;
}

std::int32_t PackageReader::read_i32() {
    ensure_available(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[position_ + i];
    position_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int64_t PackageReader::read_i64() {
    ensure_available(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[position_ + i];
    position_ += 8;
    return static_cast<std::int64_t>(v);
}

float PackageReader::read_f32() {
    std::uint32_t bits = read_u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double PackageReader::read_f64() {
    std::uint64_t bits = read_u64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string PackageReader::read_fname(const std::vector<std::string>& names) {
    auto start = position_;
    std::int32_t index = read_i32();
    std::int32_t number = 0;
    try {
        number = read_i32();
    } catch (...) {
        position_ = start;
        throw;
    }
    if (index < 0) {
        position_ = start;
        throw ParseError(fmt::format("negative FName index {}", index));
    }
    if (static_cast<std::uint64_t>(index) >= names.size()) {
        position_ = start;
        throw ParseError(fmt::format("FName index {} out of range (table has {})", index, names.size()));
    }
    const std::string& entry = names[static_cast<std::size_t>(index)];
    if (number > 0) return fmt::format("{}_{}", entry, number - 1);
    return entry;
}

std::string PackageReader::read_fstring() {
    auto start = position_;
    std::int32_t length = read_i32();
    if (length == 0) return {};
    if (length > 1'000'000) {
        position_ = start;
        throw ParseError(fmt::format("implausible string length {} at offset {}", length, start));
    }
    if (length < -1'000'000) {
        position_ = start;
        throw ParseError(fmt::format("implausible string length -{} at offset {}",
                                     static_cast<std::uint32_t>(-static_cast<std::int64_t>(length)), start));
    }
    try {
        if (length > 0) {
            ensure_available(static_cast<std::uint64_t>(length));
            std::string_view bytes(reinterpret_cast<const char*>(data_ + position_), static_cast<std::size_t>(length) - 1);
            position_ += static_cast<std::uint64_t>(length);
            return utf8_from_bytes_lossy(bytes);
        }
        std::uint64_t units = static_cast<std::uint64_t>(-static_cast<std::int64_t>(length));
        ensure_available(units * 2);
        const std::uint8_t* p = data_ + position_;
        position_ += units * 2;
        return utf8_from_utf16le_lossy(p, static_cast<std::size_t>(units - 1));
    } catch (...) {
        position_ = start;
        throw;
    }
}

std::string PackageReader::read_guid_hex() {
    ensure_available(16);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        std::uint8_t b = data_[position_ + i];
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 15];
    }
    position_ += 16;
    return text;
}

std::string format_float_trimmed(double value) {
    if (!std::isfinite(value)) return fmt::format("{:.6f}", value);  // inf, nan
    char buffer[400];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        if (value == 0) return std::signbit(value) ? "-0" : "0";
        char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
        return std::string(buffer, static_cast<std::size_t>(end - buffer));
    }
    // Exact like printf's %.6f; the largest double has 309 digits before the point.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
    while (end > buffer && end[-1] == '0') --end;
    if (end > buffer && end[-1] == '.') --end;
    if (end == buffer) return "0";
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char replacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string utf8_from_bytes_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t n = bytes.size(), i = 0;
    while (i < n) {
        std::uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte (maximal subparts).
        std::size_t need = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) need = 1;
        else if (b == 0xE0) need = 2, lo = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC) need = 2;
        else if (b == 0xED) need = 2, hi = 0x9F;
        else if (b >= 0xEE && b <= 0xEF) need = 2;
        else if (b == 0xF0) need = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) need = 3;
        else if (b == 0xF4) need = 3, hi = 0x8F;
        if (need == 0) {
            out += replacement;
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= need; ++j) {
            if (i + j >= n) break;
            std::uint8_t c = s[i + j];
            std::uint8_t l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
            if (c < l || c > h) break;
        }
        if (j > need) {
            out.append(reinterpret_cast<const char*>(s + i), need + 1);
            i += need + 1;
        } else {
            out += replacement;
            i += j;
        }
    }
    return out;
}

std::string utf8_from_utf16le_lossy(const std::uint8_t* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    auto unit = [&](std::size_t k) { return static_cast<std::uint32_t>(units[2 * k] | (units[2 * k + 1] << 8)); };
    for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 < count) {
                std::uint32_t v = unit(k + 1);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                    ++k;
                    continue;
                }
            }
            out += replacement;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out += replacement;
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars, bool* cut) {
    std::size_t chars = 0, i = 0;
    while (i < text.size()) {
        if (chars == max_chars) {
            if (cut) *cut = true;
            return i;
        }
        ++i;
        while (i < text.size() && (static_cast<std::uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    if (cut) *cut = false;
    return i;
}

std::string trim_ascii_space(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0, e = text.size();
    while (b < e && is_space(text[b])) ++b;
    while (e > b && is_space(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string_view trim_quotes(std::string_view text, char quote) {
    while (!text.empty() && text.front() == quote) text.remove_prefix(1);
    while (!text.empty() && text.back() == quote) text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace quorvane::uasset
