/*
 * Repeats a git read, up to three times, until its answer shows only watched paths and their
 * folders stayed unchanged meanwhile. Each try sets the watches first, then calls the attempt and
 * compares the paths it shows with those watched. The two parsers at the end turn a diff or a -z
 * listing into the list of paths an attempt returns.
 */
#include "git/steady_read.hpp"

#include <unordered_set>

#include "git/diff_parser.hpp"
#include "git/repository_pin.hpp"
#include "platform/way_watch.hpp"

namespace quorvane::git {

// The attempt must replace its kept answer on each call, not add to it, and the caller may use
// that answer only on success: a rejected one is still there after a failure.
Result<void> read_steadily(const std::string& repo, const std::vector<std::string>& expected,
                           const std::function<Result<std::vector<std::string>>()>& attempt) {
    auto pinned = pin_repository(repo);
    // git is refused there anyway: the attempt gives the reason.
    if (!pinned.pin) {
        // Even an attempt that succeeds here ends in failure, since nothing watched the folders.
        auto refused = attempt();
        if (!refused) return fail(refused.error());
        return fail(pinned.start_failure.empty() ? pinned.refusal : pinned.start_failure);
    }
    std::unordered_set<std::string> watched(expected.begin(), expected.end());
    for (int tried = 0; tried < steady_read_tries; ++tried) {
        platform::WayWatch watch(pinned.pin->work_tree);
        bool kept = true;
        for (const auto& path : watched) kept = kept && watch.add(path);
        if (!kept) return fail("Cannot watch the working tree's folders while git reads them (the system's limit of "
                               "watched folders may be reached)");
        auto shown = attempt();
        if (!shown) return fail(shown.error());
        bool all_watched = true;
        for (const auto& path : shown.value()) all_watched = watched.count(path) > 0 && all_watched;
        // If only a/x is expected and the answer shows a/x and b/y, the first try is rejected even
        // when nothing moved; b/y is watched from the second.
        if (all_watched && watch.unchanged()) return {};
        watched.insert(shown.value().begin(), shown.value().end());
    }
    return fail(WORKING_TREE_MOVED);
}

std::vector<std::string> paths_in_diff(std::string_view diff_text) {
    std::vector<std::string> paths;
    for (auto& file : parse_unified_diff(without_hunk_lines(diff_text))) {
        if (file.old_path) paths.push_back(std::move(*file.old_path));
        paths.push_back(std::move(file.path));
    }
    return paths;
}

std::vector<std::string> nul_separated_paths(std::string_view listing) {
    std::vector<std::string> paths;
    while (!listing.empty()) {
        const auto end = listing.find('\0');
        // Empty fields are skipped, and a last path without its NUL runs to the end.
        if (end != 0) paths.emplace_back(listing.substr(0, end));
        if (end == std::string_view::npos) break;
        listing.remove_prefix(end + 1);
    }
    return paths;
}

}  // namespace quorvane::git
