#include "git/lfs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/gitignore.hpp"
#include "git/lfs_json.hpp"
#include "git/network.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"

namespace quorvane::git {
namespace {

GitRunOptions lfs_options() {
    GitRunOptions options;
    options.pathspecs = Pathspecs::glob;
    return options;
}

std::string run_lfs_ok(const std::string& repo, const GitArgs& args) {
    return run_ok(repo, args, lfs_options(), Fallback::plain);
}

// A Git LFS call that talks to the server: ended by the silence limit (and
// the control's cancel), so a server that never answers cannot hold it.
std::string run_lfs_network_ok(const std::string& repo, const GitArgs& args, const NetworkControl& control = {}) {
    GitChild child = run_network(repo, args, lfs_options(), control);
    if (!child.accepted) throw GitError(failure_message(child, args, Fallback::plain));
    return child.text();
}

void check_lock_path(const std::string& file_path) {
    if (!file_path.empty() && file_path.front() == '-') throw GitError(repository_refusal(RepositoryRefusal::lfs_file_path_invalid));
    check(guard_repo_relative_path(file_path));
}

// Far beyond any path a pattern names.
constexpr std::size_t longest_track_pattern = 4096;
// Far beyond any hand-written attributes file.
constexpr std::uint64_t longest_attributes_file = 4 * 1024 * 1024;

// A ".." component names files outside the repository: Git LFS then fails,
// but only after it has installed its hooks and written the pattern.
bool leaves_repository(std::string_view pattern) {
    std::string slashed(pattern);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    for (std::size_t start = 0; start <= slashed.size();) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        if (std::string_view(slashed).substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Git LFS writes an absolute path as it is, where .gitattributes reads a
// leading "/" as the repository's top: "/Content/*.uasset" is such a pattern,
// but one whose first folder is not the repository's and is the system's own
// ("/home/...", "/etc/...") names files outside the repository, and would
// track nothing while Git LFS reports success and installs its hooks.
bool names_outside_files(const std::string& repo, std::string_view pattern) {
    std::string slashed(pattern);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || slashed.front() != '/') return false;
    std::string first = slashed.substr(1, slashed.find('/', 1) - 1);
    if (first.empty() || first.find_first_of("*?[") != std::string::npos) return false;
    std::error_code error;
    namespace fs = std::filesystem;
    if (fs::exists(fs::symlink_status(fs::path(repo) / first, error))) return false;
    return fs::exists(fs::symlink_status(fs::path("/") / first, error));
}

std::string checked_pattern(const std::string& repo, const std::string& raw) {
    std::string pattern(trim(raw));
    // A line break would add lines of its own to .gitattributes.
    if (pattern.empty() || pattern.front() == '-' || !is_single_line_pattern(pattern) ||
        pattern.size() > longest_track_pattern || leaves_repository(pattern))
        throw GitError(repository_refusal(RepositoryRefusal::lfs_track_pattern_invalid));
    if (names_outside_files(repo, pattern))
        throw GitError(repository_refusal(RepositoryRefusal::lfs_track_absolute_path, pattern));
    return pattern;
}

// Git LFS rewrites the repository's .gitattributes through a link (to a file
// anywhere) and waits forever on a pipe there: only a plain file, or none, is
// handed to it, and that is seen before it installs anything.
void check_attributes_file(const std::string& repo) {
    auto read = platform::read_file_up_to(std::filesystem::path(repo) / ".gitattributes", 0, false);
    using Problem = platform::BoundedFile::Problem;
    if (read.problem == Problem::none || read.problem == Problem::missing) {
        if (read.size > longest_attributes_file)
            throw GitError(repository_refusal(RepositoryRefusal::gitattributes_too_large));
        return;
    }
    if (read.problem == Problem::link)
        throw GitError(repository_refusal(RepositoryRefusal::gitattributes_link));
    throw GitError(repository_refusal(RepositoryRefusal::gitattributes_unreadable, read.message));
}

// The patterns of "lfs track": the lines under its first heading. Newer Git LFS
// versions add a second heading with the excluded patterns; neither that
// heading nor what follows it is a tracked pattern.
std::vector<std::string> tracked_patterns(const std::string& listing) {
    std::size_t end = listing.find("\nListing excluded patterns");
    return collect_first_words(std::string_view(listing).substr(0, end), 1);
}

}  // namespace

LfsStatus lfs_status(const std::string& repo) {
    LfsStatus status;
    auto version = run_git_child(repo, {"lfs", "version"}, lfs_options());
    if (!version || !version->accepted) return status;  // git cannot start: Git LFS is not usable either
    status.installed = true;
    status.version = std::string(trim(version->text()));
    auto tracked = run_git_child(repo, {"lfs", "track"}, lfs_options());
    status.repo_uses_lfs = tracked && tracked->accepted && !tracked_patterns(tracked->text()).empty();
    return status;
}

Result<std::vector<LfsLock>> lfs_locks(const std::string& repo, const NetworkControl& control) {
    return checked([&]() -> std::vector<LfsLock> {
        std::string listing = run_lfs_network_ok(repo, {"lfs", "locks", "--json"}, control);
        if (trim(listing).empty()) return {};
        GitChild name = run_checked(repo, {"config", "user.name"});
        std::string user = name.accepted ? std::string(trim(name.text())) : std::string();
        std::vector<LfsLock> locks;
        try {
            locks = parse_lfs_lock_list(trim(listing), user);
        } catch (const std::invalid_argument& error) {
            throw GitError(repository_refusal(RepositoryRefusal::lfs_locks_unreadable, error.what()));
        }
        if (locks.empty()) return locks;

        // user.name is only a display name; the server knows whose locks are whose
        // (it compares the account that signed in). Its verified answer decides
        // when it covers every listed lock. A server without the verify call makes
        // Git LFS print empty lists, so then the names are compared as before.
        GitChild verified = run_network(repo, {"lfs", "locks", "--verify", "--json"}, lfs_options(), control);
        if (!verified.accepted) return locks;
        std::map<std::string, bool> mine_by_id;
        try {
            for (const auto& lock : parse_verified_lfs_locks(verified.text())) mine_by_id[lock.id] = lock.is_mine;
        } catch (const std::invalid_argument&) {
            return locks;
        }
        for (const auto& lock : locks)
            if (!mine_by_id.count(lock.id)) return locks;
        for (auto& lock : locks) lock.is_mine = mine_by_id[lock.id];
        return locks;
    });
}

Status lfs_lock(const std::string& repo, const std::string& file_path, const NetworkControl& control) {
    return checked([&] {
        check_lock_path(file_path);
        run_lfs_network_ok(repo, {"lfs", "lock", "--", file_path}, control);
    });
}

Status lfs_unlock(const std::string& repo, const std::string& file_path, bool force, const NetworkControl& control) {
    return checked([&] {
        check_lock_path(file_path);
        GitArgs args{"lfs", "unlock"};
        if (force) args.push_back("--force");
        args.push_back("--");
        args.push_back(file_path);
        run_lfs_network_ok(repo, args, control);
    });
}

Result<std::vector<std::string>> lfs_track_patterns(const std::string& repo) {
    return checked([&] { return tracked_patterns(run_lfs_ok(repo, {"lfs", "track"})); });
}

Status lfs_track(const std::string& repo, const std::string& pattern) {
    return checked([&] {
        std::string checked = checked_pattern(repo, pattern);
        check_attributes_file(repo);
        run_lfs_ok(repo, {"lfs", "track", checked});
    });
}

Status lfs_untrack(const std::string& repo, const std::string& pattern) {
    return checked([&] {
        std::string checked = checked_pattern(repo, pattern);
        check_attributes_file(repo);
        run_lfs_ok(repo, {"lfs", "untrack", checked});
    });
}

Status lfs_pull(const std::string& repo, const NetworkControl& control) {
    return checked([&] { run_lfs_network_ok(repo, {"lfs", "pull"}, control); });
}

}  // namespace quorvane::git
