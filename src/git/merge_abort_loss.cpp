/*
 * Works out which conflicted paths of a merge in progress have a staged entry that differs from
 * HEAD. merge_abort_would_drop resolves MERGE_HEAD, conflicted_paths replays that merge to name
 * the paths, and entries turns the index and HEAD listings into comparable "<mode> <object>"
 * strings. A git failure after the MERGE_HEAD lookup is thrown as GitError inside the lambda given
 * to checked.
 */
#include "git/merge_abort_loss.hpp"

#include <map>
#include <string_view>

#include "git/checked_run.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// The views point into `text`, so its buffer must outlive them. A closing NUL adds no field, but
// an inner empty one is kept: "a\0\0b\0" gives "a", "", "b".
std::vector<std::string_view> nul_fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The paths the merge of HEAD and `merge_head` leaves in conflict, found by
// merging again in memory: the index no longer says which paths a
// resolution has settled.
std::vector<std::string> conflicted_paths(const std::string& repo, const std::string& merge_head) {
    GitArgs args{"merge-tree", "--write-tree", "--name-only", "-z", "HEAD", merge_head};
    GitRunOptions options;
    options.accepted_exit_codes = {0, 1};  // 1: merged, with conflicts
    GitChild merged = run_checked(repo, args, options);
    if (!merged.accepted) throw GitError(failure_message(merged, args));
    std::vector<std::string_view> fields = nul_fields(merged.out);
    std::vector<std::string> paths;
    // Field 0 is the merged tree's object name. The paths follow it and end at an empty field,
    // after which git prints its conflict messages.
    for (std::size_t i = 1; i < fields.size() && !fields[i].empty(); ++i) paths.emplace_back(fields[i]);
    return paths;
}

// Path to "<mode> <object>" of each entry `ls` lists (`ls-files -s` or `ls-tree`, both -z),
// for stage 0 only where a stage is listed.
std::map<std::string, std::string> entries(std::string_view listing, bool staged) {
    std::map<std::string, std::string> found;
    for (std::string_view line : nul_fields(listing)) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::string_view info = line.substr(0, tab);
        std::vector<std::string_view> words = split_words(info);
        if (words.size() < 3) continue;
        // Stages 1 to 3 belong to an unresolved path, which so stays out of the map.
        if (staged && words[2] != "0") continue;
        std::string_view object = staged ? words[1] : words[2];
        found[std::string(line.substr(tab + 1))] = std::string(words[0]) + " " + std::string(object);
    }
    return found;
}

}  // namespace

Result<std::vector<std::string>> merge_abort_would_drop(const std::string& repo) {
    return checked([&]() -> std::vector<std::string> {
        GitChild head = run_checked(repo, {"rev-parse", "--verify", "--quiet", "MERGE_HEAD^{commit}"});
        if (!head.accepted) return {};
        std::vector<std::string> paths = conflicted_paths(repo, std::string(trim(head.out)));
        // With no path after "--", both commands would list everything instead of nothing.
        if (paths.empty()) return {};
        GitArgs staged_args{"ls-files", "-s", "-z", "--"};
        GitArgs head_args{"ls-tree", "-z", "HEAD", "--"};
        for (const auto& path : paths) {
            staged_args.push_back(path);  // git runs here with literal pathspecs
            head_args.push_back(path);
        }
        auto raw = [&](const GitArgs& args) {
            GitChild listed = run_checked(repo, args);
            if (!listed.accepted) throw GitError(failure_message(listed, args));
            return listed.out;
        };
        std::string staged_listing = raw(staged_args), head_listing = raw(head_args);
        auto staged = entries(staged_listing, true);
        auto committed = entries(head_listing, false);
        std::vector<std::string> dropped;
        for (const auto& path : paths) {
            auto entry = staged.find(path);
            if (entry == staged.end()) continue;
            auto in_head = committed.find(path);
            // The mode counts too: "100755 X" against "100644 X" is a difference.
            if (in_head == committed.end() || in_head->second != entry->second) dropped.push_back(path);
        }
        return dropped;
    });
}

}  // namespace quorvane::git
