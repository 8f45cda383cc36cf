#include "git/conflict_side.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/text.hpp"

namespace quorvane::git {

Status take_conflict_side(const std::string& repo, const std::string& file_path, ConflictSide side) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        const std::string listing = run_ok(repo, {"ls-files", "-u", "-z", "--", file_path});
        if (listing.empty()) throw GitError(fmt::format("'{}' is not in conflict", file_path));
        // Each entry: "<mode> <object> <stage>\t<path>"; stage 2 is ours, 3 theirs.
        const std::string_view wanted = side == ConflictSide::ours ? "2" : "3";
        bool side_has_file = false;
        for (std::size_t start = 0; start < listing.size();) {
            std::size_t end = listing.find('\0', start);
            if (end == std::string::npos) end = listing.size();
            std::string_view entry = std::string_view(listing).substr(start, end - start);
            start = end + 1;
            std::vector<std::string_view> words = split_words(entry.substr(0, entry.find('\t')));
            if (words.size() >= 3 && words[2] == wanted) side_has_file = true;
        }
        if (!side_has_file) {
            run_ok(repo, {"rm", "-q", "--", file_path});
            return;
        }
        run_ok(repo, {"checkout", side == ConflictSide::ours ? "--ours" : "--theirs", "--", file_path});
        run_ok(repo, {"add", "--", file_path});
    });
}

}  // namespace quorvane::git
