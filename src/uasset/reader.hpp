#pragma once
// The bounds-checked little-endian cursor every field of a package is read through,
// and the number, name, string and GUID texts the rest of the reader builds on.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::uasset {

// A read that cannot be done; the message names the offset or the entry.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A package-wide resource limit was reached. Unlike other errors inside a value it is
// never contained as an undecoded value: it ends the property list being read.
class LimitExceeded : public ParseError {
public:
    using ParseError::ParseError;
};

class PackageReader {
public:
    PackageReader() = default;
    explicit PackageReader(std::span<const std::uint8_t> bytes)
        : data_(bytes.data()), length_(bytes.size()) {}
    PackageReader(const std::uint8_t* data, std::uint64_t length, std::uint64_t position = 0)
        : data_(data), length_(length), position_(position) {}

    const std::uint8_t* data() const { return data_; }
    std::uint64_t length() const { return length_; }
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }
    std::uint64_t available() const { return position_ < length_ ? length_ - position_ : 0; }

    // A reader over the same bytes that stops at `end` (never beyond this reader's end).
    PackageReader limited_to(std::uint64_t end) const {
        return PackageReader(data_, end < length_ ? end : length_, position_);
    }

    void ensure_available(std::uint64_t n) const;
    void skip(std::uint64_t n) {
        ensure_available(n);
        position_ += n;
    }
    std::uint8_t read_u8();
    std::uint16_t read_u16();
    std::int32_t read_i32();
    std::uint32_t read_u32() { return static_cast<std::uint32_t>(read_i32()); }
    std::int64_t read_i64();
    std::uint64_t read_u64() { return static_cast<std::uint64_t>(read_i64()); }
    float read_f32();
    double read_f64();
    std::string read_fname(const std::vector<std::string>& names);
    std::string read_fstring();
    std::string read_guid_hex();
    // The bytes at `offset` (inside the data) without moving; no bounds check.
    const std::uint8_t* at(std::uint64_t offset) const { return data_ + offset; }

private:
    const std::uint8_t* data_ = nullptr;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
};

// Six digits after the point, then trailing zeros and a trailing point removed.
std::string format_float_trimmed(double value);

// 64-bit FNV-1a; the hash of no bytes is the offset basis.
inline constexpr std::uint64_t fnv1a64_basis = 0xcbf29ce484222325ull;
std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash = fnv1a64_basis);

// Text helpers shared by the readers and the differ.
std::string utf8_from_bytes_lossy(std::string_view bytes);
std::string utf8_from_utf16le_lossy(const std::uint8_t* units, std::size_t count);
// The first `max_chars` Unicode scalar values of valid UTF-8 text.
std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars, bool* cut = nullptr);
std::string trim_ascii_space(std::string_view text);
// The text without the `quote` characters at either end, however many there are.
std::string_view trim_quotes(std::string_view text, char quote);
// The text enclosed in double-quote characters, nothing escaped.
std::string quoted(std::string_view text);

}  // namespace quorvane::uasset
