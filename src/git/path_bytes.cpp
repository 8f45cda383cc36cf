/*
 * Converts paths that are not valid UTF-8 to an escaped text form and back. Both directions refuse
 * a valid UTF-8 path, so a path has one representation: "caf\xe9%.txt" becomes a NUL followed by
 * "caf%E9%25.txt", and decoding that restores the bytes.
 */
#include "git/path_bytes.hpp"

#include "git/text.hpp"

namespace quorvane::git {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void put_escaped(std::string& out, unsigned char byte) {
    out.push_back('%');
    out.push_back(hex_digits[byte >> 4]);
    out.push_back(hex_digits[byte & 0xF]);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> path_byte_form(std::string_view path) {
    if (is_valid_utf8(path)) return std::nullopt;
    std::string form(1, '\0');
    form.reserve(path.size() + 16);
    for (std::size_t i = 0; i < path.size();) {
        std::size_t bad = 0;
        std::size_t length = utf8_sequence_length(path, i, bad);
        // A length of 0 marks an invalid sequence of `bad` bytes, which are escaped one by one.
        if (length == 0) {
            for (std::size_t k = 0; k < bad; ++k) put_escaped(form, static_cast<unsigned char>(path[i + k]));
            i += bad;
        } else if (path[i] == '%') {
            // A plain "%" must be escaped as well, or a real "%41" in the name would decode to
            // "A".
            put_escaped(form, '%');
            i += 1;
        } else {
            form.append(path.substr(i, length));
            i += length;
        }
    }
    return form;
}

std::optional<std::string> path_from_byte_form(std::string_view form) {
    if (!is_path_byte_form(form)) return std::nullopt;
    std::string path;
    path.reserve(form.size());
    for (std::size_t i = 1; i < form.size(); ++i) {
        char c = form[i];
        if (c == '\0') return std::nullopt;
        if (c != '%') {
            path.push_back(c);
            continue;
        }
        // Missing digits at the end of the form count as invalid, so "%4" is refused without
        // reading past the end.
        int high = i + 1 < form.size() ? hex_value(form[i + 1]) : -1;
        int low = i + 2 < form.size() ? hex_value(form[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0') return std::nullopt;
        path.push_back(byte);
        i += 2;
    }
    if (is_valid_utf8(path)) return std::nullopt;
    return path;
}

}  // namespace quorvane::git
