/*
 * Turns the stage records git lists for conflicted paths into one map entry per path. The reader
 * only parses text, and the query function feeds it git's output, then narrows the result to the
 * requested path.
 */
#include "git/unmerged_entries.hpp"

#include "git/checked_run.hpp"
#include "git/text.hpp"

namespace quorvane::git {

std::map<std::string, UnmergedEntry, std::less<>> parse_unmerged_entries(std::string_view output) {
    std::map<std::string, UnmergedEntry, std::less<>> entries;
    for (std::string_view field : split_nul_fields(output)) {
        // Only the part before the first tab is split into words, so "100644 <hash> 2<TAB>my
        // file.txt" gives three words and the path keeps its space.
        const std::size_t tab = field.find('\t');
        if (tab == std::string_view::npos) continue;
        std::vector<std::string_view> words = split_words(field.substr(0, tab));
        if (words.size() != 3 || words[2].size() != 1) continue;
        StageEntry stage{std::string(words[0]), std::string(words[1])};
        // The first record of a path creates its entry and later ones fill the same entry; a side
        // without a record stays empty.
        UnmergedEntry& entry = entries[std::string(field.substr(tab + 1))];
        switch (words[2][0]) {
            case '1': entry.base = std::move(stage); break;
            case '2': entry.ours = std::move(stage); break;
            case '3': entry.theirs = std::move(stage); break;
            default: break;
        }
    }
    return entries;
}

Result<std::map<std::string, UnmergedEntry, std::less<>>> unmerged_entries(const std::string& repo,
                                                                           const std::optional<std::string>& file_path) {
    return checked([&] {
        GitArgs args{"ls-files", "-u", "-z"};
        if (file_path) {
            args.push_back("--");
            args.push_back(*file_path);
        }
        auto entries = parse_unmerged_entries(run_ok(repo, args));
        // A path that names a folder lists the conflicts inside it: only the path itself counts.
        if (file_path) std::erase_if(entries, [&](const auto& entry) { return entry.first != *file_path; });
        return entries;
    });
}

}  // namespace quorvane::git
