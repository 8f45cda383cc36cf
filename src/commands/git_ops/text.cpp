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

bool contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

}  // namespace quorvane::commands::git_ops
