// The fields of the reply records that a generated writer cannot take from a member
// as it stands: written only sometimes, or worked out from several members. Each
// writes its keys itself (the field lists in lib/record_table/ name which).
#include "git/path_bytes.hpp"
#include "lib/record_json.hpp"

namespace quorvane::lib {

namespace {

// About 70 bytes of keys, numbers and marks per line, besides its content.
void reserve_for_files(JsonWriter& out, const std::vector<git::FileDiff>& files) {
    std::size_t expected = 64;
    for (const auto& file : files) {
        expected += file.path.size() + 200;
        for (const auto& hunk : file.hunks) {
            expected += 100;
            for (const auto& line : hunk.lines) expected += line.content.size() + 70;
        }
    }
    out.reserve_more(expected);
}

// `{"token", "lines"}` of the part of a diff kept for later, or null when none is.
void write_rest_of(JsonWriter& out, const std::string& token, std::uint64_t lines) {
    out.key("rest");
    if (token.empty()) {
        out.null();
        return;
    }
    out.begin_object();
    out.key("token").string(token);
    out.key("lines").number(lines);
    out.end_object();
}

}  // namespace

void write_line_endings(JsonWriter& out, const git::DiffHunk& v) {
    if (v.line_endings_from.empty()) return;
    out.key("line_endings").begin_object();
    out.key("from").string(v.line_endings_from);
    out.key("to").string(v.line_endings_to);
    out.end_object();
}

void write_modes(JsonWriter& out, const git::FileDiff& v) {
    if (git::mode_changed(v)) {
        out.key("old_mode").string(*v.old_mode);
        out.key("new_mode").string(*v.new_mode);
    } else if (auto mode = git::unchanged_mode(v)) {
        out.key("mode").string(*mode);
    }
}

void reserve_for(JsonWriter& out, const git::DiffResult& v) { reserve_for_files(out, v.files); }

void write_rest(JsonWriter& out, const commands::FileDiffHead& v) { write_rest_of(out, v.rest_token, v.rest_lines); }

void write_rest(JsonWriter& out, const commands::LocalFileDiffHead& v) {
    write_rest_of(out, v.rest_token, v.rest_lines);
}

void write_rest(JsonWriter& out, const commands::FileWithChangesHead& v) {
    write_rest_of(out, v.rest_token, v.rest_lines);
}

void write_conflict(JsonWriter& out, const git::FileStatus& v) {
    if (v.conflicted) out.key("conflict").string(v.conflict);
}

void write_conflict_content(JsonWriter& out, const git::FileStatus& v) {
    if (!v.content.empty()) out.key("conflict_content").string(v.content);
}

void write_renames(JsonWriter& out, const git::FileStatus& v) {
    if (!v.renames) return;
    out.key("renames");
    write_value(out, *v.renames);
}

// A name that is not UTF-8 also carries its bytes, for the commands that read the file.
void write_raw_path(JsonWriter& out, const git::FileStatus& v) {
    if (auto bytes = git::path_byte_form(v.path)) out.key("raw_path").string(*bytes);
}

void write_raw_path(JsonWriter& out, const git::CommitFile& v) {
    if (auto bytes = git::path_byte_form(v.path)) out.key("raw_path").string(*bytes);
}

void reserve_for(JsonWriter& out, const git::WorkingDirStatus& v) {
    // About 70 bytes of keys and marks per entry, besides its path.
    std::size_t expected = 64;
    for (const auto* list : {&v.staged, &v.unstaged, &v.conflicted})
        for (const auto& entry : *list) expected += entry.path.size() + 70;
    for (const auto& path : v.untracked) expected += path.size() + 3;
    out.reserve_more(expected);
}

// The byte forms of the untracked names that are not UTF-8, by their place in the list.
void write_untracked_raw_paths(JsonWriter& out, const git::WorkingDirStatus& v) {
    bool any_raw = false;
    for (std::size_t i = 0; i < v.untracked.size(); ++i) {
        auto bytes = git::path_byte_form(v.untracked[i]);
        if (!bytes) continue;
        if (!any_raw) out.key("untracked_raw_paths").begin_object();
        any_raw = true;
        out.key(std::to_string(i)).string(*bytes);
    }
    if (any_raw) out.end_object();
}

void write_format(JsonWriter& out, const uasset::AssetSummary& v) {
    out.key("format").begin_object();
    out.key("legacyFileVersion").number(std::int64_t{v.legacyFileVersion});
    out.key("fileVersionUe4").number(std::int64_t{v.fileVersionUe4});
    out.key("fileVersionUe5").number(std::int64_t{v.fileVersionUe5});
    out.end_object();
}

}  // namespace quorvane::lib
