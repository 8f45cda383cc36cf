// What settling a conflicted file would put into the merge or lose, asked first:
// marked resolved as it stands, git's markers, mine alone or a Git LFS pointer merge;
// replaced by a side, edits made since git wrote it.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/repo_file_open.hpp"
#include "git/checks.hpp"
#include "git/conflict_content.hpp"
#include "git/conflict_markers.hpp"
#include "git/conflict_renames.hpp"
#include "git/repo_file.hpp"

#include <filesystem>
#include <set>

namespace quorvane::commands {
namespace {

// Markers past this many bytes of a text file are not looked for.
constexpr std::uint64_t marker_scan_limit = 16u * 1024 * 1024;

bool working_file_holds_markers(const std::string& root, const std::string& file_path) {
    auto file = git::resolve_repo_file(root, file_path, "Reading .git internals is not allowed");
    if (!file) return false;  // deleted in the working tree: no text to hold markers
    std::error_code error;
    if (std::filesystem::is_directory(file.value().canonical_file, error)) return false;
    auto place = open_repo_folder_of(file.value().canonical_root, file.value().relative);
    if (place.error) return false;
    auto read = read_repo_file_at(place, file_path, marker_scan_limit);
    if (!read.ok()) throw CommandFailure("Cannot read file: " + read.message);
    std::string_view bytes = read.bytes;
    if (bytes.substr(0, git::binary_probe_bytes).find('\0') != std::string_view::npos) return false;
    return git::holds_conflict_markers(bytes);
}

// git left mine whole and theirs is another version: staging the file drops theirs.
bool keeps_mine_only(const std::string& root, const std::string& file_path, const git::UnmergedEntry& entry) {
    if (!entry.ours || !entry.theirs || entry.ours->object == entry.theirs->object) return false;
    if (entry.ours->mode == "120000") return true;  // a link git could not merge stays mine
    return take(git::working_file_is(root, file_path, *entry.ours));
}

std::string question_about(const std::string& root, const std::string& file_path) {
    auto entries = take(git::unmerged_entries(root, file_path));
    auto entry = entries.find(file_path);
    if (entry == entries.end()) return "none";
    switch (take(git::conflict_content(root, file_path, entry->second))) {
        case git::ConflictContent::text:
            return working_file_holds_markers(root, file_path) ? "markers" : "none";
        case git::ConflictContent::lfs:
            return working_file_holds_markers(root, file_path) ? "lfs_pointers" : "none";
        case git::ConflictContent::binary:
        case git::ConflictContent::submodule:
            return keeps_mine_only(root, file_path, entry->second) ? "mine_only" : "none";
    }
    return "none";
}

}  // namespace

std::string mark_resolved_question(std::string path, std::string file_path) {
    std::string root = take(git::resolve_repo_root(path));
    require(git::guard_repo_relative_path(file_path));
    // A row that stands for renamed paths stages them all: the first one with something to ask about is named.
    if (auto group = take(git::rename_conflict_of(root, file_path)))
        for (const std::string& each : group->paths)
            if (std::string question = question_about(root, each); question != "none") return question;
    return question_about(root, file_path);
}

bool conflict_file_holds_edits(std::string path, std::string file_path) {
    std::string root = take(git::resolve_repo_root(path));
    require(git::guard_repo_relative_path(file_path));
    // A row that stands for renamed paths replaces them all.
    std::set<std::string, std::less<>> paths{file_path};
    if (auto group = take(git::rename_conflict_of(root, file_path))) paths = std::move(group->paths);
    auto entries = take(git::unmerged_entries(root));
    for (const std::string& each : paths) {
        auto entry = entries.find(each);
        if (entry != entries.end() && take(git::working_file_holds_edits(root, each, entry->second))) return true;
    }
    return false;
}

}  // namespace quorvane::commands
