#include "git/submodule_changes.hpp"

#include "git/checked_run.hpp"
#include "git/index_gitlinks.hpp"
#include "git/repository_pin.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {

namespace {

// The gitlinks of the repository's index file at the path, or below it when it
// is a folder; nullopt when git is to list them.
std::optional<std::vector<std::string>> read_from_index_file(const std::string& repo, const GitArgs& pathspec) {
    std::optional<std::string> only;
    if (!pathspec.empty()) {
        // One literal path, the only pathspec read here.
        if (pathspec.size() != 2 || pathspec[0] != "--" || pathspec[1].empty() || pathspec[1].ends_with('/') ||
            pathspec[1] == ".")
            return std::nullopt;
        only = pathspec[1];
    }
    auto pinned = pin_repository(repo);
    if (!pinned.pin) return std::nullopt;
    auto links = index_gitlinks(pinned.pin->git_dir + "/index");
    if (!links || !only) return links;
    std::vector<std::string> under;
    for (auto& link : *links)
        if (link == *only || (link.size() > only->size() && link.starts_with(*only) && link[only->size()] == '/'))
            under.push_back(std::move(link));
    return under;
}

// The submodules (gitlinks, at any stage) the index holds under the pathspec. Only
// they are asked for their status: a hundred thousand changed files around them
// cost git no status of their own, and a repository without submodules none at all.
std::vector<std::string> indexed_submodules(const std::string& repo, const GitArgs& pathspec) {
    if (auto read = read_from_index_file(repo, pathspec)) return std::move(*read);
    GitArgs args{"ls-files", "--stage", "-z"};
    args.insert(args.end(), pathspec.begin(), pathspec.end());
    const std::string listed = run_ok(repo, args);
    std::vector<std::string> paths;
    // "<mode> <object> <stage>\t<path>"; a gitlink's mode is 160000.
    for (auto record : split_nul_fields(listed)) {
        const std::size_t tab = record.find('\t');
        if (!record.starts_with("160000 ") || tab == std::string_view::npos) continue;
        std::string_view path = record.substr(tab + 1);
        if (paths.empty() || paths.back() != path) paths.emplace_back(path);
    }
    return paths;
}

// Each submodule git status lists under the pathspec, with its change.
std::vector<std::pair<std::string, SubmoduleChange>> listed_submodules(const std::string& repo, const GitArgs& pathspec) {
    std::vector<std::pair<std::string, SubmoduleChange>> found;
    const std::vector<std::string> submodules = indexed_submodules(repo, pathspec);
    if (submodules.empty()) return found;
    // "1 XY S<c><m><u> mH mI mW hH hI path" is a submodule: c its commit, m its tracked
    // and u its untracked changes; "u XY S<c><m><u> m1 m2 m3 mW h1 h2 h3 path" one in conflict.
    GitArgs args{"status", "--porcelain=v2", "-z", "--"};
    args.insert(args.end(), submodules.begin(), submodules.end());
    const std::string listed = run_ok(repo, args);
    for (auto record : split_nul_fields(listed)) {
        const bool unmerged = record.starts_with("u ");
        const std::size_t count = unmerged ? 11 : 9;
        auto fields = split_at_most(record, ' ', count);
        if (fields.size() < count || (fields[0] != "1" && !unmerged)) continue;
        std::string_view sub = fields[2];
        if (sub.size() != 4 || sub[0] != 'S') continue;
        SubmoduleChange change{true, sub[1] == 'C', sub[2] == 'M' || sub[3] == 'U'};
        found.emplace_back(std::string(fields[count - 1]), change);
    }
    return found;
}

}  // namespace

Result<SubmoduleChange> submodule_change(const std::string& repo, const std::string& path) {
    return checked([&] {
        SubmoduleChange change;
        // Only the path itself counts, not a folder holding one.
        for (const auto& [listed, found] : listed_submodules(repo, {"--", path}))
            if (listed == path) {
                change.is_submodule = true;
                change.commit_changed = change.commit_changed || found.commit_changed;
                change.inside_changed = change.inside_changed || found.inside_changed;
            }
        return change;
    });
}

Result<std::string> submodules_left_changed(const std::string& repo, SubmodulesLeftBy action) {
    return checked([&] {
        const bool commit_counts = action == SubmodulesLeftBy::discard_all;
        std::string names;
        for (const auto& [path, change] : listed_submodules(repo, {}))
            if (change.inside_changed || (commit_counts && change.commit_changed))
                names += (names.empty() ? "" : ", ") + decode_utf8_lossy(path);
        if (names.empty()) return names;
        return repository_refusal(commit_counts ? RepositoryRefusal::discarded_all_but_submodules
                                                : RepositoryRefusal::staged_all_but_submodules,
                                  names);
    });
}

std::string changes_inside_submodule_message(const std::string& path) {
    return repository_refusal(RepositoryRefusal::submodule_changes_inside, decode_utf8_lossy(path));
}

}  // namespace quorvane::git
