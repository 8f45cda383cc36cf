// Git LFS: status, locks, tracking patterns and pull.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/network_operation.hpp"
#include "git/lfs.hpp"

namespace quorvane::commands {

// The only call in these LFS commands returned without take: git::lfs_status yields the LfsStatus
// itself, with no result to unwrap.
LfsStatus lfs_status(std::string path) {
    require_repository(path);
    return git::lfs_status(path);
}

// Listing locks is a network command although it changes nothing here, hence the progress channel,
// id and silence limit.
std::vector<LfsLock> lfs_locks(std::string path, std::optional<EventChannel> on_progress,
                               std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    // Built after the path check and kept as a local until the reply is taken, since control() is
    // used throughout the call.
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    return take(git::lfs_locks(path, operation.control()));
}

// Returns nothing on success; a lock that git::lfs_lock reports as failed throws through require.
void lfs_lock(std::string path, std::string file_path, std::optional<EventChannel> on_progress,
              std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::lfs_lock(path, file_path, operation.control()));
}

// The force flag is passed on unchanged, and no ownership check is made at this level.
void lfs_unlock(std::string path, std::string file_path, bool force, std::optional<EventChannel> on_progress,
                std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::lfs_unlock(path, file_path, force, operation.control()));
}

// Needs no NetworkOperation, and neither do lfs_track and lfs_untrack, so these three cannot be
// cancelled by an operation id.
std::vector<std::string> lfs_track_patterns(std::string path) {
    require_repository(path);
    return take(git::lfs_track_patterns(path));
}

void lfs_track(std::string path, std::string pattern) {
    require_repository(path);
    require(git::lfs_track(path, pattern));
}

// The pattern is handed on exactly as given, as in lfs_track, with no trimming or matching here.
void lfs_untrack(std::string path, std::string pattern) {
    require_repository(path);
    require(git::lfs_untrack(path, pattern));
}

void lfs_pull(std::string path, std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    // An absent silence_seconds is passed on as nullopt, leaving the default limit to
    // NetworkOperation.
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::lfs_pull(path, operation.control()));
}

}  // namespace quorvane::commands
