/*
 * Builds a one-hunk patch by walking the shown lines along the old and new side of the file. The
 * header's ranges place one SideWalk on each side; each shown line then moves the old walk, the
 * new walk or both, and must match what they return. The patch takes the line bytes from the
 * sides, not from the shown text, so CRs and bytes that are not UTF-8 survive. A mismatch at any
 * point returns nullopt and drops what was built.
 */
#include "git/hunk_sides.hpp"

#include <charconv>

#include "git/hunk_patch.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

struct Range {
    std::size_t start = 0;  // as the header gives it (1-based; the line before an empty range)
    std::size_t count = 0;
};

// Expects a token from normalize_hunk_header, which has already written out a count of 1: "-5,1"
// gives start 5 and count 1.
std::optional<Range> parse_range(std::string_view token, char sign) {
    if (token.empty() || token[0] != sign) return std::nullopt;
    token.remove_prefix(1);
    const auto comma = token.find(',');
    Range range;
    auto number = [](std::string_view text, std::size_t& out) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be digits: "3x" stops early and an overflowing number sets the
        // error, and both are refused.
        return error == std::errc() && end == text.data() + text.size() && !text.empty();
    };
    if (!number(token.substr(0, comma), range.start) || !number(token.substr(comma + 1), range.count)) return std::nullopt;
    return range;
}

// The lines of a side, each with its LF when it has one.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\nb" gives "a\n" and "b". Text that ends in LF gives no empty line after it.
    while (!text.empty()) {
        const auto lf = text.find('\n');
        const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// A CR stays, for shows_as to judge.
std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

// Whether a side's line is the line the user saw, as shown_hunk_lines shows it.
bool shows_as(std::string_view line, std::string_view shown, bool on_disk) {
    std::string_view content = without_line_end(line);
    // A line end git may convert, or bytes a conversion could have made of others.
    if (on_disk) return content.find('\r') == std::string_view::npos && is_valid_utf8(content) && content == shown;
    // The same steps as shown_hunk_lines: one CR off, then the lossy decoding. The two must change
    // together, or lines the user saw would no longer match.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    return decode_utf8_lossy(content) == shown;
}

// Whether git prints the path in a diff header as it stands (core.quotepath off).
bool printed_unquoted(std::string_view path) {
    // As unsigned char, the bytes of a UTF-8 name are 0x80 and above and pass; as a signed char
    // they would be negative and fail the first test.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
    return !path.empty();
}

class SideWalk {
public:
    // Turns the header's start into an index from 0. "-10,3" starts at index 9, while "-10,0"
    // names the line before the gap, so the walk stands at index 10. A start of 0 with lines to
    // read would wrap around, so starts_well must be asked before next().
    SideWalk(std::string_view text, Range range) : lines_(lines_of(text)), at_(range.count == 0 ? range.start : range.start - 1) {}
    // An empty range may start at 0 (a gap before the first line) but not beyond the last line.
    // For a range with lines, a start past the end shows up in next().
    bool starts_well(Range range) const { return (range.count > 0 || range.start <= lines_.size()) && (range.count == 0 || range.start > 0); }
    std::optional<std::string_view> next() {
        if (at_ >= lines_.size()) return std::nullopt;
        return lines_[at_++];
    }

private:
    std::vector<std::string_view> lines_;
    std::size_t at_;
};

// A line without LF gets one plus git's remark, so that git does not take the added LF for
// content.
void append_line(std::string& patch, char marker, std::string_view line) {
    patch += marker;
    patch += line;
    if (line.empty() || line.back() != '\n') patch += "\n\\ No newline at end of file\n";
}

}  // namespace

std::optional<std::string> patch_from_sides(std::string_view path, std::string_view header,
                                            const std::vector<std::string>& lines, const HunkSides& sides) {
    // The path goes into the patch header as it is, so one that git would quote is refused first.
    if (!printed_unquoted(path)) return std::nullopt;
    const std::string normal = normalize_hunk_header(header);
    // "@@ -a,b +c,d @@"
    const auto first_space = normal.find(' ');
    const auto second_space = normal.find(' ', first_space + 1);
    const auto third_space = normal.find(' ', second_space + 1);
    // The third space must lead straight to the closing "@@", which refuses a header with a
    // further field.
    if (!normal.starts_with("@@ ") || third_space == std::string::npos || normal.substr(third_space) != " @@")
        return std::nullopt;
    auto old_range = parse_range(std::string_view(normal).substr(first_space + 1, second_space - first_space - 1), '-');
    auto new_range = parse_range(std::string_view(normal).substr(second_space + 1, third_space - second_space - 1), '+');
    if (!old_range || !new_range) return std::nullopt;
    SideWalk old_walk(sides.old_side, *old_range);
    SideWalk new_walk(sides.new_side, *new_range);
    if (!old_walk.starts_well(*old_range) || !new_walk.starts_well(*new_range)) return std::nullopt;

    // The normalized header is written, so both counts are explicit and any text after the closing
    // "@@" is gone.
    std::string patch = "diff --git a/" + std::string(path) + " b/" + std::string(path) + "\n--- a/" + std::string(path) +
                        "\n+++ b/" + std::string(path) + "\n" + normal + "\n";
    std::size_t old_count = 0;
    std::size_t new_count = 0;
    for (const auto& shown : lines) {
        // An empty string has no marker, and the substr(1) below would throw on it.
        if (shown.empty()) return std::nullopt;
        const char marker = shown[0];
        const std::string_view content = std::string_view(shown).substr(1);
        if (marker == ' ') {
            // A context line moves both walks by one, which keeps them in step for the lines after
            // it.
            auto old_line = old_walk.next();
            auto new_line = new_walk.next();
            // A context line is the same bytes on both sides, its line end too.
            if (!old_line || !new_line || *old_line != *new_line || !shows_as(*old_line, content, false) ||
                !shows_as(*new_line, content, sides.new_side_on_disk))
                return std::nullopt;
            append_line(patch, ' ', *old_line);
            ++old_count;
            ++new_count;
        } else if (marker == '-') {
            // Only the old walk moves; the new side does not hold this line.
            auto old_line = old_walk.next();
            if (!old_line || !shows_as(*old_line, content, false)) return std::nullopt;
            append_line(patch, '-', *old_line);
            ++old_count;
        } else if (marker == '+') {
            auto new_line = new_walk.next();
            if (!new_line || !shows_as(*new_line, content, sides.new_side_on_disk)) return std::nullopt;
            append_line(patch, '+', *new_line);
            ++new_count;
        } else {
            return std::nullopt;
        }
    }
    // The lines must use up both ranges exactly. For "-3,2 +3,3", one context line, one removed
    // and two added give 1+1=2 old and 1+2=3 new. A shown list cut short fails here even though
    // each of its lines matched.
    if (old_count != old_range->count || new_count != new_range->count || (old_count == 0 && new_count == 0)) return std::nullopt;
    return patch;
}

}  // namespace quorvane::git
