#pragma once
// The shared git records. Each reply record's JSON keys, their order and their
// page types are its field list's (lib/record_table/<family>.json), from which its
// writer is generated. Texts are UTF-8; counters and line numbers are unsigned 32-bit.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "git/line_arena.hpp"

namespace quorvane::git {

using Json = nlohmann::ordered_json;

struct Commit {
    std::string hash;
    std::string short_hash;
    std::string message;  // subject line
    std::string author;
    std::string author_email;
    std::string date;  // author date, strict ISO 8601
    std::vector<std::string> parents;  // first parent first; empty for a root commit
};

struct ShaRef {
    std::string sha;
};

enum class LineType : std::uint8_t { add, remove, context };

struct DiffLine {
    LineType line_type = LineType::context;
    // Without its marker and line end: a view into the text its hunk keeps alive.
    std::string_view content;
    std::optional<std::uint32_t> old_line_no;  // null for "add"
    std::optional<std::uint32_t> new_line_no;  // null for "remove"
};

struct DiffHunk {
    std::uint32_t old_start = 1;
    std::uint32_t old_lines = 1;
    std::uint32_t new_start = 1;
    std::uint32_t new_lines = 1;
    std::vector<DiffLine, LineAllocator<DiffLine>> lines;
    // The diff text the lines' contents point into (shared by every hunk of one
    // parse, so a large diff costs no allocation per line). A line copied out of
    // its hunk is valid while a copy of the hunk lives.
    std::shared_ptr<const std::string> text;
    // Set ("LF" and "CRLF", either way round) when a removed line and the added
    // line paired with it differ only in the carriage return git's text had at
    // their end, which the lines' contents leave out. Written only when set.
    std::string line_endings_from;
    std::string line_endings_to;
};

struct FileDiff {
    std::string path;  // after the change, "/" separated
    std::string status = "modified";  // "added", "deleted", "renamed", "copied" or "modified"
    std::uint32_t additions = 0;
    std::uint32_t deletions = 0;
    std::vector<DiffHunk> hunks;
    std::optional<std::string> old_path;  // before a rename or copy
    bool is_binary = false;
    // git's file modes before and after ("100644", "100755", "120000" for a
    // symbolic link, "160000" for a submodule); both are written when they
    // differ, else the one mode as `mode` (an unchanged link keeps its mark).
    std::optional<std::string> old_mode;
    std::optional<std::string> new_mode;
};

// Whether the file's mode changed (both modes known and different).
bool mode_changed(const FileDiff& v);
// The entry's mode when the diff gives one that did not change (a link whose
// target changed, a file added or deleted).
std::optional<std::string> unchanged_mode(const FileDiff& v);

struct DiffResultStats {
    std::uint32_t files_changed = 0;
    std::uint32_t insertions = 0;
    std::uint32_t deletions = 0;
};

struct DiffResult {
    std::vector<FileDiff> files;
    DiffResultStats stats;
};

// files as given; stats counted from them (number of files, sums of additions and deletions).
DiffResult make_diff_result(std::vector<FileDiff> files);

// A file a side of a conflicting operation renamed: its path in the base, and
// where each side put it (none: that side deleted it; the base's path: kept it there).
struct ConflictRename {
    std::string from;
    std::optional<std::string> ours;
    std::optional<std::string> theirs;
};

// A status entry's texts are views: its path into the status text its
// WorkingDirStatus keeps alive (a large status costs no allocation per entry),
// its status into a constant.
struct FileStatus {
    std::string_view path;
    std::string_view status;  // "added", "copied", "deleted", "renamed" or "modified"
    bool staged = false;
    // Unmerged (UU, AA, DD, AU, UA, DU, UD): listed in `conflicted` only, never as staged or unstaged.
    bool conflicted = false;
    // git's unmerged pair for a conflicted entry ("UU", "AA", "DD", "AU", "UA", "DU", "UD"), else empty.
    std::string_view conflict = {};
    // What a conflicted entry holds ("text", "binary", "lfs", "submodule"; git/conflict_content.hpp), else empty.
    std::string_view content = {};
    // A conflicted row that stands for renamed paths (git/conflict_renames.hpp): the renames it
    // pairs, kept by the status's `rename_groups`; null for any other entry.
    const std::vector<ConflictRename>* renames = nullptr;
};

struct WorkingDirStatus {
    std::vector<FileStatus> staged;
    std::vector<FileStatus> unstaged;
    std::vector<FileStatus> conflicted;
    std::vector<std::string_view> untracked;
    // The status text the paths point into (empty for a status built by hand
    // from texts that outlive it).
    std::shared_ptr<const std::string> text;
    // The renames the conflicted rows point to.
    std::shared_ptr<const std::vector<std::vector<ConflictRename>>> rename_groups;
};

struct RepoInfo {
    std::string path;  // as the page gave it
    std::string name;  // the folder's last name, or "unknown"
    std::string current_branch;  // or "HEAD (detached)"
    bool is_dirty = false;
};

// The JSON value of an optional field: its value, or null when absent.
template <class T>
Json json_or_null(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The first word of each line after the first `skip` lines; lines are trimmed of
// Unicode white space and empty ones dropped.
std::vector<std::string> collect_first_words(std::string_view text, std::size_t skip);

}  // namespace quorvane::git
