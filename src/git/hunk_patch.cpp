/*
 * Turns git's diff text for one file into a patch that carries a single hunk. The diff is first
 * cut into views on the caller's text, so that text must outlive the split; bytes are copied only
 * when the patch is put together. build_hunk_patch runs the checks in order (hunks present, index
 * in range, header, lines) and the first that fails gives the message and an empty patch. Header
 * and lines are compared in their normalized and shown forms, while the patch takes the raw bytes.
 */
#include "git/hunk_patch.hpp"

#include "git/text.hpp"

namespace quorvane::git {
namespace {

// "-5" and "+12" pass; "-5,1" fails at the comma, and a lone sign or "@@" fails the first test.
bool is_range_without_count(std::string_view token) {
    if (token.size() < 2 || (token[0] != '-' && token[0] != '+')) return false;
    for (std::size_t i = 1; i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9') return false;
    return true;
}

// Empty text stays empty, so an empty header puts no blank line before the hunk.
void append_with_line_end(std::string& out, std::string_view text) {
    out.append(text);
    if (!text.empty() && text.back() != '\n') out.push_back('\n');
}

}  // namespace

SplitDiff split_diff_hunks(std::string_view diff) {
    SplitDiff split;
    std::size_t hunk_start = std::string_view::npos;
    std::size_t start = 0;
    while (start < diff.size()) {
        // Tested only at the start of a line. A changed line whose content is "@@" has its marker
        // in front, so it cannot open a hunk.
        if (diff.size() - start >= 2 && diff[start] == '@' && diff[start + 1] == '@') {
            if (hunk_start == std::string_view::npos)
                split.header = diff.substr(0, start);
            else
                split.hunks.push_back(diff.substr(hunk_start, start - hunk_start));
            hunk_start = start;
        }
        std::size_t lf = diff.find('\n', start);
        // A last line without LF ends the scan here and still goes into the last hunk, which runs
        // to the end of the text.
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    if (hunk_start == std::string_view::npos)
        split.header = diff;
    else
        split.hunks.push_back(diff.substr(hunk_start));
    return split;
}

std::string normalize_hunk_header(std::string_view header) {
    std::string_view text = trim(header);
    if (text.size() < 4) return std::string(text);
    // The search starts at 2 to pass the opening "@@". "@@ -5 +7,2 @@ int main()" is cut to "@@ -5
    // +7,2 @@" and leaves the loop as "@@ -5,1 +7,2 @@".
    if (auto close = text.find("@@", 2); close != std::string_view::npos) text = text.substr(0, close + 2);
    std::string out;
    out.reserve(text.size() + 4);
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        std::string_view token = text.substr(start, space == std::string_view::npos ? text.npos : space - start);
        out.append(token);
        if (is_range_without_count(token)) out.append(",1");
        if (space == std::string_view::npos) break;
        out.push_back(' ');
        start = space + 1;
    }
    return out;
}

std::vector<std::string> shown_hunk_lines(std::string_view hunk) {
    std::vector<std::string> lines;
    // Starting from the first LF leaves out the "@@" line itself.
    std::size_t start = hunk.find('\n');
    while (start != std::string_view::npos && start + 1 < hunk.size()) {
        ++start;
        std::size_t lf = hunk.find('\n', start);
        std::string_view line = hunk.substr(start, lf == std::string_view::npos ? hunk.npos : lf - start);
        start = lf;
        if (line.empty() || line[0] == '\\') continue;
        // One CR is dropped for display, so "+a" with CRLF and with LF compare equal here.
        if (line.back() == '\r') line.remove_suffix(1);
        lines.push_back(decode_utf8_lossy(line));
    }
    return lines;
}

HunkPatch build_hunk_patch(std::string_view diff, std::size_t hunk_index,
                           const std::optional<std::string>& expected_header,
                           const std::optional<std::vector<std::string>>& expected_lines) {
    SplitDiff split = split_diff_hunks(diff);
    if (split.hunks.empty()) return {{}, std::string(no_changes_message)};
    if (hunk_index >= split.hunks.size()) return {{}, std::string(hunk_gone_message)};
    std::string_view hunk = split.hunks[hunk_index];
    if (expected_header) {
        std::string_view first = hunk.substr(0, hunk.find('\n'));
        if (normalize_hunk_header(first) != normalize_hunk_header(*expected_header))
            return {{}, std::string(hunk_changed_message)};
    }
    // Compares number, order and text of the lines, so an inserted or missing line refuses the
    // hunk as well.
    if (expected_lines && shown_hunk_lines(hunk) != *expected_lines) return {{}, std::string(hunk_changed_message)};
    HunkPatch result;
    // The 2 leaves room for the LF that each part may gain.
    result.patch.reserve(split.header.size() + hunk.size() + 2);
    append_with_line_end(result.patch, split.header);
    append_with_line_end(result.patch, hunk);
    return result;
}

}  // namespace quorvane::git
