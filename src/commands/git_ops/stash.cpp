// Stashes: push, list, pop, apply, drop and an entry's diff.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/stash.hpp"

namespace quorvane::commands {

// An absent message is passed on as absent, not as empty text.
void stash_changes(std::string path, std::optional<std::string> message, bool include_untracked) {
    require_repository(path);
    require(git::stash_push(path, message, include_untracked));
}

void stash_file(std::string path, std::string file_path) {
    require_repository(path);
    require(git::stash_push_file(path, file_path));
}

std::vector<StashEntry> list_stashes(std::string path) {
    require_repository(path);
    return take(git::stash_list(path));
}

// Without an index, entry 0 is meant, which is the newest stash. Indexes shift when stashes are
// added or dropped, so the hash from list_stashes goes along to tell which entry the caller saw.
void pop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    require_repository(path);
    require(git::stash_pop(path, index.value_or(0), expected_hash));
}

void apply_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    require_repository(path);
    require(git::stash_apply(path, index.value_or(0), expected_hash));
}

// Takes the same index and hash pair as pop_stash, but replies with text.
std::string drop_stash(std::string path, std::optional<std::uint32_t> index, std::optional<std::string> expected_hash) {
    require_repository(path);
    return take(git::stash_drop(path, index.value_or(0), expected_hash));
}

// Works from a commit, not an index, so no position in the list is needed.
void store_stash(std::string path, std::string commit) {
    require_repository(path);
    require(git::stash_store(path, commit));
}

// The index is required here, and no hash goes with it.
git::DiffResult get_stash_diff(std::string path, std::uint32_t index) {
    require_repository(path);
    return take(git::stash_diff(path, index));
}

}  // namespace quorvane::commands
