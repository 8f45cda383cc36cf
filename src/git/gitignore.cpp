/*
 * Edits the text of a .gitignore in memory, adding one pattern unless an equal line exists.
 */
#include "git/gitignore.hpp"

#include "git/text.hpp"

namespace quorvane::git {

std::optional<std::string> gitignore_with_pattern(std::string_view old_text, std::string_view pattern) {
    std::string_view wanted = trim(pattern);
    for (std::string_view line : split_lines(old_text))
        if (trim(line) == wanted) return std::nullopt;
    std::string text(old_text);
    // An unfinished last line is closed first: "build" plus "*.log" must not become "build*.log".
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    text.append(pattern);
    text.push_back('\n');
    return text;
}

bool is_single_line_pattern(std::string_view pattern) {
    // The explicit length 3 keeps the NUL in the set.
    return pattern.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace quorvane::git
