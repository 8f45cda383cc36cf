/*
 * Runs `git grep` and cuts its output into matches, which are views into that output, so the text
 * must outlive them.
 */
#include "git/grep.hpp"

#include <algorithm>
#include <charconv>

namespace quorvane::git {

Result<GitChild> grep_tracked_files(const std::string& root, const std::string& pattern,
                                     const std::optional<std::string>& glob) {
    // -e makes the next argument the pattern even when it begins with a dash.
    GitArgs args{"grep", "-z", "-n", "-I", "-E", "-e", pattern};
    if (glob) {
        args.push_back("--");
        args.push_back(*glob);
    }
    return run_git_capture(root, args);
}

std::vector<GrepMatch> parse_grep_matches(std::string_view output) {
    std::vector<GrepMatch> matches;
    while (!output.empty()) {
        // Each match is path, NUL, number, NUL, text, line feed; looking for the NULs first keeps
        // a path holding a colon or line feed whole.
        const auto path_end = output.find('\0');
        if (path_end == std::string_view::npos) break;
        const auto number_end = output.find('\0', path_end + 1);
        if (number_end == std::string_view::npos) break;
        auto line_end = output.find('\n', number_end + 1);
        if (line_end == std::string_view::npos) line_end = output.size();
        GrepMatch match;
        match.path = output.substr(0, path_end);
        const auto number = output.substr(path_end + 1, number_end - path_end - 1);
        std::from_chars(number.data(), number.data() + number.size(), match.line);
        match.text = output.substr(number_end + 1, line_end - number_end - 1);
        matches.push_back(match);
        // Without a final line feed line_end is already the size, and one more would pass the end.
        output.remove_prefix(std::min(line_end + 1, output.size()));
    }
    return matches;
}

}  // namespace quorvane::git
