/*
 * Adds to a list of changed files the packages whose companions changed while the package itself
 * is not listed. Both `add_companion_packages` overloads take the same path: gather the listed
 * paths, let `unlisted_package_candidates` turn companions into possible owners, keep the owners
 * that exist and append them. For a commit `ls-tree` tells which exist, for the working tree the
 * file system does. The candidates are copies, while the gathered list holds views of the caller's
 * entries.
 */
#include "git/companion_packages.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "git/runner.hpp"

namespace quorvane::git {
namespace {

// Only `text` is folded to lower case, so `suffix` must already be lower case: "A.UEXP" ends with
// ".uexp", but no text ends with ".UEXP".
bool ends_with_ascii_lower(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

bool is_package_path(std::string_view path) {
    return ends_with_ascii_lower(path, ".uasset") || ends_with_ascii_lower(path, ".umap");
}

// Paths per ls-tree call, so a commit of many companions stays under the argument limit.
constexpr std::size_t kPathsPerListing = 256;

}  // namespace

std::optional<std::string_view> companion_stem(std::string_view path) {
    // The strict size test leaves out a path that is nothing but the extension. The result is a
    // view into `path` and lives no longer than its text.
    for (std::string_view extension : {".uexp", ".ubulk", ".uptnl"})
        if (path.size() > extension.size() && ends_with_ascii_lower(path, extension))
            return path.substr(0, path.size() - extension.size());
    return std::nullopt;
}

std::vector<std::string> unlisted_package_candidates(const std::vector<std::string_view>& listed) {
    std::unordered_set<std::string_view> packages;
    for (std::string_view path : listed)
        if (is_package_path(path)) packages.insert(path);
    std::unordered_set<std::string> seen;
    std::vector<std::string> candidates;
    for (std::string_view path : listed) {
        auto stem = companion_stem(path);
        if (!stem) continue;
        std::array<std::string, 2> owners = {std::string(*stem) + ".uasset", std::string(*stem) + ".umap"};
        // A package listed under either name already reaches its asset diff.
        if (packages.count(owners[0]) || packages.count(owners[1])) continue;
        // B.uexp and B.ubulk have the same stem, so `seen` lets its two owners in only once.
        for (auto& owner : owners)
            if (seen.insert(owner).second) candidates.push_back(std::move(owner));
    }
    return candidates;
}

Result<void> add_companion_packages(const std::string& repo, const std::string& commit, std::vector<CommitFile>& files) {
    std::vector<std::string_view> listed;
    listed.reserve(files.size());
    for (const auto& file : files) listed.push_back(file.path);
    std::vector<std::string> candidates = unlisted_package_candidates(listed);
    // 600 candidates are asked for in runs of 256, 256 and 88. With none, git is not run, which
    // matters because `ls-tree` without paths lists the top level of the tree.
    for (std::size_t start = 0; start < candidates.size(); start += kPathsPerListing) {
        GitArgs args = {"ls-tree", "-z", "--name-only", commit, "--"};
        for (std::size_t i = start; i < candidates.size() && i < start + kPathsPerListing; ++i)
            args.push_back(candidates[i]);
        auto present = run_git_bytes(repo, args);
        if (!present) return fail(present.error());
        std::string_view names = present.value();
        while (!names.empty()) {
            std::size_t end = names.find('\0');
            std::string_view name = names.substr(0, end);
            // Growing `files` can move its strings, so the views in `listed` must not be read from
            // here on.
            if (!name.empty()) files.push_back(CommitFile{std::string(name), "M", 0, 0, true});
            if (end == std::string_view::npos) break;
            names.remove_prefix(end + 1);
        }
    }
    return {};
}

void add_companion_packages(const std::string& root, WorkingDirStatus& status) {
    std::vector<std::string_view> listed;
    for (const auto* list : {&status.staged, &status.unstaged, &status.conflicted})
        for (const auto& entry : *list) listed.push_back(entry.path);
    listed.insert(listed.end(), status.untracked.begin(), status.untracked.end());
    std::vector<std::string> candidates = unlisted_package_candidates(listed);
    if (candidates.empty()) return;

    // Whether a stem's companions changed only in the index.
    std::unordered_set<std::string_view> beyond_index;
    for (const auto& entry : status.unstaged)
        if (auto stem = companion_stem(entry.path)) beyond_index.insert(*stem);
    for (std::string_view path : status.untracked)
        if (auto stem = companion_stem(path)) beyond_index.insert(*stem);

    std::vector<std::string> present;
    for (auto& candidate : candidates) {
        std::error_code error;
        // With the error code, a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(std::filesystem::path(root) / candidate, error))
            present.push_back(std::move(candidate));
    }
    if (present.empty()) return;

    // The added paths live beside the status text, which the entries point into.
    struct Texts {
        std::shared_ptr<const std::string> status;
        std::vector<std::string> packages;
    };
    auto texts = std::make_shared<Texts>(Texts{status.text, std::move(present)});
    for (const std::string& package : texts->packages) {
        // Cutting at the last dot gives the same stem as `companion_stem`, which is what
        // `beyond_index` holds.
        std::string_view stem = std::string_view(package).substr(0, package.rfind('.'));
        bool unstaged = beyond_index.count(stem) > 0;
        (unstaged ? status.unstaged : status.staged).push_back(FileStatus{package, "modified", !unstaged});
    }
    static const std::string empty;
    // The aliasing pointer addresses the old text but owns `texts`, so the text and the added
    // paths live as long as `status.text` does. Without an old text it points at the static empty
    // string.
    status.text = std::shared_ptr<const std::string>(texts, texts->status ? texts->status.get() : &empty);
}

}  // namespace quorvane::git
