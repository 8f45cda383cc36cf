#include "git/status.hpp"

#include "git/runner.hpp"
#include "git/text.hpp"

namespace quorvane::git {

WorkingDirStatus parse_status_z(std::string_view output) {
    WorkingDirStatus status;
    auto fields = split_nul_fields(output);
    // Most entries are unstaged changes; the lists otherwise grow as they go.
    status.unstaged.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view entry = fields[i];
        if (entry.size() < 3) continue;
        char x = entry[0];
        char y = entry[1];
        std::string_view path = entry.substr(3);
        // A rename or copy carries its old path in the next field.
        if (x == 'R' || x == 'C' || y == 'R' || y == 'C') ++i;
        if (x == '?' && y == '?') {
            status.untracked.emplace_back(path);
            continue;
        }
        if (x != ' ' && x != '?') {
            const char* kind = x == 'A' ? "added" : x == 'C' ? "copied" : x == 'D' ? "deleted" : x == 'R' ? "renamed"
                                                                                                   : "modified";
            status.staged.push_back({std::string(path), kind, true});
        }
        if (y != ' ' && y != '?') status.unstaged.push_back({std::string(path), y == 'D' ? "deleted" : "modified", false});
    }
    return status;
}

Result<WorkingDirStatus> working_dir_status(const std::string& repo) {
    auto output = run_git(repo, {"status", "--porcelain", "-z", "-uall"});
    if (!output) return fail(output.error());
    return parse_status_z(output.value());
}

}  // namespace quorvane::git
