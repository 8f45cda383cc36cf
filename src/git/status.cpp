#include "git/status.hpp"

#include <algorithm>

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// git's unmerged pairs: both modified, both added, both deleted, and one side
// adding or deleting what the other changed.
bool is_unmerged(char x, char y) {
    return x == 'U' || y == 'U' || (x == 'A' && y == 'A') || (x == 'D' && y == 'D');
}

// git's unmerged pair as a constant the entry can point to.
std::string_view unmerged_pair(char x, char y) {
    static constexpr std::string_view pairs[] = {"UU", "AA", "DD", "AU", "UA", "DU", "UD"};
    for (std::string_view pair : pairs)
        if (pair[0] == x && pair[1] == y) return pair;
    return "UU";
}

// What the conflict is about: "added" when one side added the file, "deleted"
// when one side deleted it, else "modified".
const char* unmerged_status(char x, char y) {
    if (x == 'D' || y == 'D') return "deleted";
    if (x == 'A' || y == 'A') return "added";
    return "modified";
}

}  // namespace

WorkingDirStatus parse_status_z(std::string_view output) { return parse_status_z(std::string(output)); }

WorkingDirStatus parse_status_z(std::string&& text) {
    WorkingDirStatus status;
    status.text = std::make_shared<const std::string>(std::move(text));
    const std::string_view output = *status.text;
    // Most entries are unstaged changes (one NUL each); the lists otherwise grow as they go.
    status.unstaged.reserve(static_cast<std::size_t>(std::count(output.begin(), output.end(), '\0')));
    std::size_t at = 0;
    // The next NUL-separated field (the last one may lack its NUL).
    auto next_field = [&]() -> std::string_view {
        std::size_t end = output.find('\0', at);
        if (end == std::string_view::npos) end = output.size();
        std::string_view field = output.substr(at, end - at);
        at = end + 1;
        return field;
    };
    while (at < output.size()) {
        std::string_view entry = next_field();
        if (entry.size() < 3) continue;
        char x = entry[0];
        char y = entry[1];
        std::string_view path = entry.substr(3);
        // A rename or copy carries its old path in the next field.
        if ((x == 'R' || x == 'C' || y == 'R' || y == 'C') && at < output.size()) next_field();
        if (x == '?' && y == '?') {
            status.untracked.emplace_back(path);
            continue;
        }
        if (is_unmerged(x, y)) {
            status.conflicted.push_back(FileStatus{path, unmerged_status(x, y), false, true, unmerged_pair(x, y)});
            continue;
        }
        if (x != ' ' && x != '?') {
            const char* kind = x == 'A' ? "added" : x == 'C' ? "copied" : x == 'D' ? "deleted" : x == 'R' ? "renamed"
                                                                                                   : "modified";
            status.staged.push_back(FileStatus{path, kind, true});
        }
        if (y != ' ' && y != '?') status.unstaged.push_back(FileStatus{path, y == 'D' ? "deleted" : "modified", false});
    }
    return status;
}

Result<WorkingDirStatus> working_dir_status(const std::string& repo) {
    // The paths keep their bytes: a name that is not UTF-8 must still name its file.
    auto output = run_git_bytes(repo, {"status", "--porcelain", "-z", "-uall"});
    if (!output) return fail(output.error());
    return parse_status_z(std::move(output).value());
}

Result<WorkingDirStatus> file_status(const std::string& repo, const std::string& file_path) {
    auto output = run_git_bytes(repo, {"status", "--porcelain", "-z", "-uall", "--", file_path});
    if (!output) return fail(output.error());
    return parse_status_z(std::move(output).value());
}

}  // namespace quorvane::git
