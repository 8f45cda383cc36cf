#include "git/untracked_in_the_way.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "git/checked_run.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t described_at_most = 5;

fs::file_type type_on_disk(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// The tracked paths whose working file is gone (or is a folder now).
std::vector<std::string> deleted_tracked(const std::string& repo, const std::optional<std::string>& revision,
                                         const std::optional<std::string>& scope) {
    GitArgs args = revision ? GitArgs{"diff-index", "-z", "--name-only", "--diff-filter=D", *revision, "--"}
                            : GitArgs{"diff-files", "-z", "--name-only", "--diff-filter=D", "--"};
    if (scope) args.push_back(*scope);
    std::vector<std::string> paths;
    const std::string listed = run_ok(repo, args);
    for (auto field : split_nul_fields(listed)) paths.emplace_back(field);
    return paths;
}

// The paths `revision` tracks that the index does not: a reset to it writes them
// over whatever stands there now, which git keeps nowhere (an untracked or an
// ignored file, a folder of them, a file where the revision's folder goes).
std::vector<std::string> tracked_only_in(const std::string& repo, const std::string& revision,
                                         const std::optional<std::string>& scope) {
    GitArgs args{"diff-index", "--cached", "-z", "--name-only", "--no-renames", "--diff-filter=D", revision, "--"};
    if (scope) args.push_back(*scope);
    std::vector<std::string> paths;
    const std::string listed = run_ok(repo, args);
    for (auto field : split_nul_fields(listed)) paths.emplace_back(field);
    return paths;
}

// Every untracked (and ignored) file below the folder, as git would name it.
std::vector<std::string> untracked_below(const std::string& repo, const std::string& folder) {
    std::vector<std::string> files;
    const std::string listed = run_ok(repo, {"ls-files", "-z", "--others", "--", folder + "/"});
    for (auto field : split_nul_fields(listed))
        files.emplace_back(field);
    return files;
}

// The first leading folder of `tracked` that is a file or a link on disk now.
std::optional<std::string> file_in_place_of_folder(const std::string& repo, const std::string& tracked) {
    for (std::size_t slash = tracked.find('/'); slash != std::string::npos; slash = tracked.find('/', slash + 1)) {
        std::string prefix = tracked.substr(0, slash);
        auto type = type_on_disk(fs::path(repo) / prefix);
        if (type == fs::file_type::directory) continue;
        if (type == fs::file_type::not_found || type == fs::file_type::none) return std::nullopt;
        return prefix;
    }
    return std::nullopt;
}

}  // namespace

Result<std::vector<InTheWay>> untracked_in_the_way(const std::string& repo, const std::optional<std::string>& revision,
                                                   const std::optional<std::string>& scope) {
    return checked([&] {
        std::vector<InTheWay> found;
        if (revision && !run_checked(repo, {"rev-parse", "--verify", "-q", *revision + "^{commit}"}).accepted)
            return found;  // nothing to write back (before the first commit); git words the refusal itself
        for (auto& tracked : deleted_tracked(repo, revision, scope)) {
            InTheWay entry{tracked, {}};
            if (type_on_disk(fs::path(repo) / tracked) == fs::file_type::directory)
                entry.untracked = untracked_below(repo, tracked);
            else if (auto file = file_in_place_of_folder(repo, tracked))
                entry.untracked.push_back(*file);
            if (!entry.untracked.empty()) found.push_back(std::move(entry));
        }
        if (!revision) return found;
        for (auto& tracked : tracked_only_in(repo, *revision, scope)) {
            InTheWay entry{tracked, {}};
            const auto type = type_on_disk(fs::path(repo) / tracked);
            if (type == fs::file_type::directory)
                entry.untracked = untracked_below(repo, tracked);
            else if (type != fs::file_type::not_found && type != fs::file_type::none)
                entry.untracked.push_back(tracked);
            else if (auto file = file_in_place_of_folder(repo, tracked))
                entry.untracked.push_back(*file);
            if (!entry.untracked.empty()) found.push_back(std::move(entry));
        }
        return found;
    });
}

std::string in_the_way_place(const std::vector<InTheWay>& found) {
    // Each file as the refusal's reader takes it: {"path", "untracked"}, the shape of the reply's InTheWay.
    Json named = Json::array();
    std::set<std::string> all;
    for (const auto& entry : found) {
        Json untracked = Json::array();
        for (const auto& file : entry.untracked)
            if (all.insert(file).second && all.size() <= described_at_most) untracked.push_back(decode_utf8_lossy(file));
        if (!untracked.empty())
            named.push_back(Json{{"path", decode_utf8_lossy(entry.tracked)}, {"untracked", std::move(untracked)}});
    }
    const std::size_t more = all.size() > described_at_most ? all.size() - described_at_most : 0;
    return Json{{"files", std::move(named)}, {"more", more}}.dump();
}

namespace {

void refuse_in_the_way_of(const std::string& repo, const std::vector<std::string>& revisions, RepositoryRefusal kind) {
    std::vector<InTheWay> in_the_way;
    for (const auto& revision : revisions) {
        auto found = untracked_in_the_way(repo, revision).value();
        in_the_way.insert(in_the_way.end(), found.begin(), found.end());
    }
    if (in_the_way.empty()) return;
    throw GitError(repository_refusal(kind, in_the_way_place(in_the_way)));
}

}  // namespace

void refuse_writing_over_in_the_way(const std::string& repo, const std::string& revision, RepositoryRefusal kind) {
    refuse_in_the_way_of(repo, {revision}, kind);
}

void refuse_merging_over_in_the_way(const std::string& repo, const std::string& revision, RepositoryRefusal kind) {
    refuse_in_the_way_of(repo, {revision, "HEAD"}, kind);
}

}  // namespace quorvane::git
