/*
 * Keeps a two-line file, the stash commit and the HEAD it goes onto, and reads it back while the
 * conflicts last. Writing and removing swallow git errors, so that neither stops an apply. Reading
 * checks the record against the present HEAD and index, so one left behind by an earlier apply
 * gives no answer once HEAD has moved or nothing is unmerged.
 */
#include "git/stash_apply_record.hpp"

#include <filesystem>
#include <system_error>

#include "git/checked_run.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::git {
namespace {

constexpr const char* record_name = "quorvane-stash-apply";
// Two hashes and their line ends, with room for SHA-256.
constexpr std::uint64_t longest_record = 256;

// git resolves the path, so a linked worktree gets a record of its own; it is absolute because
// this process may run in another folder than the repository.
std::optional<std::filesystem::path> record_path(const std::string& repo) {
    GitChild place = run_checked(repo, {"rev-parse", "--path-format=absolute", "--git-path", record_name});
    if (!place.accepted) return std::nullopt;
    return std::filesystem::path(std::string(trim(place.out)));
}

std::optional<std::string> commit_of(const std::string& repo, const std::string& revision) {
    GitChild found = run_checked(repo, {"rev-parse", "--verify", "-q", revision + "^{commit}"});
    if (!found.accepted) return std::nullopt;
    return std::string(trim(found.out));
}

}  // namespace

void record_stash_apply(const std::string& repo, const std::string& stash_commit, const std::string& head) {
    try {
        if (auto path = record_path(repo)) (void)platform::replace_file_contents(*path, stash_commit + "\n" + head + "\n");
    } catch (const GitError&) {
        // Without the record the conflicts are listed path by path, as git lists them.
    }
}

void forget_stash_apply(const std::string& repo) {
    try {
        std::error_code ignored;
        // With the error code, a removal that fails does not throw.
        if (auto path = record_path(repo)) std::filesystem::remove(*path, ignored);
    } catch (const GitError&) {
    }
}

std::optional<std::string> stash_being_applied(const std::string& repo) {
    auto path = record_path(repo);
    if (!path) return std::nullopt;
    auto read = platform::read_file_up_to(*path, longest_record, false);
    if (!read.ok()) return std::nullopt;
    const auto lines = split_lines(read.bytes);
    if (lines.size() != 2) return std::nullopt;
    auto stash = commit_of(repo, std::string(trim(lines[0])));
    auto head = commit_of(repo, "HEAD");
    if (!stash || !head || *head != trim(lines[1])) return std::nullopt;
    // This lists unmerged entries alone, so empty output means the conflicts are resolved or there
    // were none; restore in stash.cpp then removes the record.
    GitChild unmerged = run_checked(repo, {"ls-files", "-u", "-z"});
    if (!unmerged.accepted || unmerged.out.empty()) return std::nullopt;
    return stash;
}

}  // namespace quorvane::git
