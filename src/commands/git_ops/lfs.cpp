// Git LFS: status, locks, tracking patterns and pull.
#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/gitignore.hpp"
#include "commands/git_ops/lfs_json.hpp"
#include "commands/git_ops/text.hpp"
#include "git/checks.hpp"

namespace quorvane::commands {
namespace {

// Git LFS commands keep glob pathspecs and run_git_alt's last-resort message.
git_ops::GitRun run_lfs(const std::string& path, const git::GitArgs& args) {
    git_ops::RunOptions options;
    options.literal_pathspecs = false;
    options.alt_fallback = true;
    return git_ops::run(path, args, options);
}

std::string run_lfs_ok(const std::string& path, const git::GitArgs& args) {
    git_ops::GitRun result = run_lfs(path, args);
    if (!result.ok()) throw CommandFailure(result.message());
    return result.text();
}

void require_lock_path(const std::string& file_path) {
    if (!file_path.empty() && file_path.front() == '-') throw CommandFailure("Invalid file path");
    require(git::guard_repo_relative_path(file_path));
}

std::string checked_pattern(const std::string& raw) {
    std::string pattern(git_ops::trim(raw));
    // A line break would add lines of its own to .gitattributes.
    if (pattern.empty() || pattern.front() == '-' || !git_ops::is_single_line_pattern(pattern))
        throw CommandFailure("Invalid track pattern");
    return pattern;
}

// The patterns of "lfs track": the lines under its first heading. Newer Git LFS
// versions add a second heading with the excluded patterns; neither that
// heading nor what follows it is a tracked pattern.
std::vector<std::string> tracked_patterns(const std::string& listing) {
    std::size_t end = listing.find("\nListing excluded patterns");
    return git::collect_first_words(std::string_view(listing).substr(0, end), 1);
}

}  // namespace

LfsStatus lfs_status(std::string path) {
    require_repository(path);
    LfsStatus status;
    git_ops::GitRun version;
    try {
        version = run_lfs(path, {"lfs", "version"});
    } catch (const CommandFailure&) {
        return status;  // git cannot start: Git LFS is not usable either
    }
    if (!version.ok()) return status;
    status.installed = true;
    status.version = std::string(git_ops::trim(version.text()));
    git_ops::GitRun tracked = run_lfs(path, {"lfs", "track"});
    status.repo_uses_lfs = tracked.ok() && !tracked_patterns(tracked.text()).empty();
    return status;
}

std::vector<LfsLock> lfs_locks(std::string path) {
    require_repository(path);
    std::string listing = run_lfs_ok(path, {"lfs", "locks", "--json"});
    if (git_ops::trim(listing).empty()) return {};
    git_ops::GitRun name = git_ops::run(path, {"config", "user.name"});
    std::string user = name.ok() ? std::string(git_ops::trim(name.text())) : std::string();
    std::vector<LfsLock> locks;
    try {
        locks = git_ops::parse_lfs_lock_list(git_ops::trim(listing), user);
    } catch (const std::invalid_argument& error) {
        throw CommandFailure(fmt::format("Failed to parse LFS locks: {}", error.what()));
    }
    if (locks.empty()) return locks;

    // user.name is only a display name; the server knows whose locks are whose
    // (it compares the account that signed in). Its verified answer decides
    // when it covers every listed lock. A server without the verify call makes
    // Git LFS print empty lists, so then the names are compared as before.
    git_ops::GitRun verified = run_lfs(path, {"lfs", "locks", "--verify", "--json"});
    if (!verified.ok()) return locks;
    std::map<std::string, bool> mine_by_id;
    try {
        for (const auto& lock : git_ops::parse_verified_lfs_locks(verified.text())) mine_by_id[lock.id] = lock.is_mine;
    } catch (const std::invalid_argument&) {
        return locks;
    }
    for (const auto& lock : locks)
        if (!mine_by_id.count(lock.id)) return locks;
    for (auto& lock : locks) lock.is_mine = mine_by_id[lock.id];
    return locks;
}

void lfs_lock(std::string path, std::string file_path) {
    require_repository(path);
    require_lock_path(file_path);
    run_lfs_ok(path, {"lfs", "lock", "--", file_path});
}

void lfs_unlock(std::string path, std::string file_path, bool force) {
    require_repository(path);
    require_lock_path(file_path);
    git::GitArgs args{"lfs", "unlock"};
    if (force) args.push_back("--force");
    args.push_back("--");
    args.push_back(file_path);
    run_lfs_ok(path, args);
}

std::vector<std::string> lfs_track_patterns(std::string path) {
    require_repository(path);
    return tracked_patterns(run_lfs_ok(path, {"lfs", "track"}));
}

void lfs_track(std::string path, std::string pattern) {
    require_repository(path);
    run_lfs_ok(path, {"lfs", "track", checked_pattern(pattern)});
}

void lfs_untrack(std::string path, std::string pattern) {
    require_repository(path);
    run_lfs_ok(path, {"lfs", "untrack", checked_pattern(pattern)});
}

void lfs_pull(std::string path) {
    require_repository(path);
    run_lfs_ok(path, {"lfs", "pull"});
}

}  // namespace quorvane::commands
