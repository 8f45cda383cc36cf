#include "commands/git_ops/text.hpp"

namespace quorvane::commands::git_ops {

std::string_view trim_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back to the start of the last character, then ask whether it is white space.
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t length = 0;
        if (!git::starts_with_white_space(text.substr(start, end - start), length) || start + length != end) break;
        end = start;
    }
    return text.substr(0, end);
}

std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xffffffffull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

std::vector<std::string_view> split_at_most(std::string_view text, char separator, std::size_t max_pieces) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (pieces.size() + 1 < max_pieces) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace quorvane::commands::git_ops
