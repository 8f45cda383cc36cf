// Whole files: stage, unstage, discard, delete untracked, ignore.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/conflict_renames.hpp"
#include "git/conflict_side.hpp"
#include "git/repository_refusal.hpp"
#include "git/staged_lines.hpp"
#include "git/staged_versions.hpp"
#include "git/working_tree.hpp"

#include <map>
#include <optional>
#include <vector>

namespace quorvane::commands {

// An absent `dropping` and an empty list reach git::stage_path as different values, so a caller
// must not swap one for the other.
void stage_file(std::string path, std::string file_path, std::optional<std::vector<std::string>> dropping) {
    require_repository(path);
    require(git::stage_path(path, file_path, dropping));
}

// With no file_path the question goes down as nullopt and there is no path to check; a given path
// has to pass the guard before anything is looked up.
std::vector<std::string> list_stage_would_drop(std::string path, std::optional<std::string> file_path) {
    require_repository(path);
    if (file_path) require(git::guard_repo_relative_path(*file_path));
    return take(git::staging_would_drop(path, file_path));
}

// Takes the same arguments as stage_file and passes them on unchanged; what git::unstage_path
// refuses comes back as the failure of this command.
void unstage_file(std::string path, std::string file_path, std::optional<std::vector<std::string>> dropping) {
    require_repository(path);
    require(git::unstage_path(path, file_path, dropping));
}

std::vector<std::string> list_unstage_would_drop(std::string path, std::optional<std::string> file_path) {
    require_repository(path);
    if (file_path) require(git::guard_repo_relative_path(*file_path));
    // "HEAD" is the revision the index is held against, fixed here rather than chosen by the
    // caller.
    return take(git::staged_versions_only_in_index(path, "HEAD", file_path));
}

void take_conflict_side(std::string path, std::string file_path, std::string side) {
    require_repository(path);
    // Only the two exact lower-case words pass. The choice below tests for "ours" alone, so
    // without this line a word such as "Ours" would silently count as theirs.
    if (side != "ours" && side != "theirs") throw CommandFailure(git::repository_refusal(git::RepositoryRefusal::conflict_side_invalid));
    require(git::take_conflict_side(path, file_path, side == "ours" ? git::ConflictSide::ours : git::ConflictSide::theirs));
}

void settle_conflict_rename(std::string path, std::string file_path, std::string settlement) {
    require_repository(path);
    // Built on the first call and only read after that; a new settlement needs an entry here to be
    // accepted.
    static const std::map<std::string, git::RenameSettlement, std::less<>> settlements{
        {"ours", git::RenameSettlement::ours}, {"theirs", git::RenameSettlement::theirs}, {"both", git::RenameSettlement::both}};
    auto found = settlements.find(settlement);
    // Must come before `found` is read: the end iterator has no value behind it.
    if (found == settlements.end()) throw CommandFailure(git::repository_refusal(git::RepositoryRefusal::rename_settlement_invalid));
    require(git::settle_rename_conflict(path, file_path, found->second));
}

void discard_file_changes(std::string path, std::string file_path) {
    require_repository(path);
    require(git::discard_path(path, file_path));
}

// Changes nothing itself: the listing comes from git::discard_would_delete, for one path or,
// without file_path, with none named.
std::vector<git::InTheWay> list_untracked_in_the_way(std::string path, std::optional<std::string> file_path) {
    require_repository(path);
    return take(git::discard_would_delete(path, file_path));
}

// Like stage_file but with no path, so one `dropping` list has to serve for everything staged.
void stage_all(std::string path, std::optional<std::vector<std::string>> dropping) {
    require_repository(path);
    require(git::stage_everything(path, dropping));
}

void unstage_all(std::string path, std::optional<std::vector<std::string>> dropping) {
    require_repository(path);
    require(git::unstage_everything(path, dropping));
}

void discard_all_changes(std::string path) {
    require_repository(path);
    require(git::discard_everything(path));
}

// The whole list goes down in a single call, so a failure is thrown once for the list and not
// reported file by file.
void delete_untracked_files(std::string path, std::vector<std::string> file_paths) {
    require_repository(path);
    require(git::delete_untracked(path, file_paths));
}

void add_to_gitignore(std::string path, std::string pattern) {
    require_repository(path);
    require(git::add_ignore_pattern(path, pattern));
}

}  // namespace quorvane::commands
