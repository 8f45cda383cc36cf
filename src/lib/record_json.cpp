#include "lib/record_json.hpp"

#include "git/path_bytes.hpp"

namespace quorvane::lib {

void reserve_for(JsonWriter& out, const std::vector<git::FileDiff>& files) {
    // About 70 bytes of keys, numbers and marks per line, besides its content.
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

void write_json(JsonWriter& out, const git::Commit& v) {
    out.begin_object();
    out.key("hash").string(v.hash);
    out.key("short_hash").string(v.short_hash);
    out.key("message").string(v.message);
    out.key("author").string(v.author);
    out.key("author_email").string(v.author_email);
    out.key("date").string(v.date);
    out.key("parents").begin_array();
    for (const auto& parent : v.parents) out.string(parent);
    out.end_array();
    out.end_object();
}

void write_json(JsonWriter& out, const git::ShaRef& v) {
    out.begin_object().key("sha").string(v.sha).end_object();
}

void write_json(JsonWriter& out, const git::DiffLine& v) {
    // The bulk of a diff's reply: its keys are written as one literal each.
    out.begin_object();
    switch (v.line_type) {
        case git::LineType::add: out.raw(R"("line_type":"add","content":)"); break;
        case git::LineType::remove: out.raw(R"("line_type":"remove","content":)"); break;
        default: out.raw(R"("line_type":"context","content":)"); break;
    }
    out.string(v.content);
    out.raw(R"(,"old_line_no":)").optional_number(v.old_line_no);
    out.raw(R"(,"new_line_no":)").optional_number(v.new_line_no);
    out.end_object();
}

void write_json(JsonWriter& out, const git::DiffHunk& v) {
    out.begin_object();
    out.key("old_start").number(v.old_start);
    out.key("old_lines").number(v.old_lines);
    out.key("new_start").number(v.new_start);
    out.key("new_lines").number(v.new_lines);
    out.key("lines");
    write_json(out, v.lines);
    if (!v.line_endings_from.empty()) {
        out.key("line_endings").begin_object();
        out.key("from").string(v.line_endings_from);
        out.key("to").string(v.line_endings_to);
        out.end_object();
    }
    out.end_object();
}

void write_json(JsonWriter& out, const git::FileDiff& v) {
    out.begin_object();
    out.key("path").string(v.path);
    out.key("status").string(v.status);
    out.key("additions").number(v.additions);
    out.key("deletions").number(v.deletions);
    out.key("hunks");
    write_json(out, v.hunks);
    out.key("old_path").optional_string(v.old_path);
    out.key("is_binary").boolean(v.is_binary);
    if (git::mode_changed(v)) {
        out.key("old_mode").string(*v.old_mode);
        out.key("new_mode").string(*v.new_mode);
    } else if (auto mode = git::unchanged_mode(v)) {
        out.key("mode").string(*mode);
    }
    out.end_object();
}

void write_json(JsonWriter& out, const git::DiffResultStats& v) {
    out.begin_object();
    out.key("files_changed").number(v.files_changed);
    out.key("insertions").number(v.insertions);
    out.key("deletions").number(v.deletions);
    out.end_object();
}

void write_json(JsonWriter& out, const git::DiffResult& v) {
    reserve_for(out, v.files);
    out.begin_object();
    out.key("files");
    write_json(out, v.files);
    out.key("stats");
    write_json(out, v.stats);
    out.end_object();
}

void write_json(JsonWriter& out, const git::FileStatus& v) {
    // The bulk of a status reply: its keys are written as one literal each.
    out.begin_object().raw(R"("path":)").string(v.path);
    out.raw(R"(,"status":)").string(v.status);
    out.raw(v.staged ? R"(,"staged":true)" : R"(,"staged":false)");
    out.raw(v.conflicted ? R"(,"conflicted":true)" : R"(,"conflicted":false)");
    if (v.conflicted) out.raw(R"(,"conflict":)").string(v.conflict);
    if (!v.content.empty()) out.raw(R"(,"conflict_content":)").string(v.content);
    // A name that is not UTF-8 also carries its bytes, for the commands that read the file.
    if (auto bytes = git::path_byte_form(v.path)) out.raw(R"(,"raw_path":)").string(*bytes);
    out.end_object();
}

void write_json(JsonWriter& out, const git::WorkingDirStatus& v) {
    // About 70 bytes of keys and marks per entry, besides its path.
    std::size_t expected = 64;
    for (const auto* list : {&v.staged, &v.unstaged, &v.conflicted})
        for (const auto& entry : *list) expected += entry.path.size() + 70;
    for (const auto& path : v.untracked) expected += path.size() + 3;
    out.reserve_more(expected);
    out.begin_object();
    out.key("staged");
    write_json(out, v.staged);
    out.key("unstaged");
    write_json(out, v.unstaged);
    out.key("untracked").begin_array();
    for (const auto& path : v.untracked) out.string(path);
    out.end_array();
    out.key("conflicted");
    write_json(out, v.conflicted);
    // The byte forms of the untracked names that are not UTF-8, by their place in the list.
    bool any_raw = false;
    for (std::size_t i = 0; i < v.untracked.size(); ++i) {
        auto bytes = git::path_byte_form(v.untracked[i]);
        if (!bytes) continue;
        if (!any_raw) out.key("untracked_raw_paths").begin_object();
        any_raw = true;
        out.key(std::to_string(i)).string(*bytes);
    }
    if (any_raw) out.end_object();
    out.end_object();
}

void write_json(JsonWriter& out, const git::RepoInfo& v) {
    out.begin_object();
    out.key("path").string(v.path);
    out.key("name").string(v.name);
    out.key("current_branch").string(v.current_branch);
    out.key("is_dirty").boolean(v.is_dirty);
    out.end_object();
}

void write_json(JsonWriter& out, const git::GraphCommit& v) {
    out.begin_object();
    out.key("sha").string(v.sha);
    out.key("commit").begin_object();
    out.key("author").begin_object();
    out.key("name").string(v.commit.author.name);
    out.key("date").string(v.commit.author.date);
    out.key("email").string(v.commit.author.email);
    out.end_object();
    out.key("message").string(v.commit.message);
    out.end_object();
    out.key("parents");
    write_json(out, v.parents);
    out.end_object();
}

void write_json(JsonWriter& out, const commands::GraphPage& v) {
    out.begin_array();
    write_json(out, v.commits);
    out.begin_array().end_array();
    out.end_array();
}

namespace {

// `{"token", "lines"}` of the part of a diff kept for later, or null when none is.
void write_rest(JsonWriter& out, const std::string& token, std::uint64_t lines) {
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

void write_json(JsonWriter& out, const commands::FileDiffHead& v) {
    out.begin_object();
    out.key("diff");
    write_json(out, v.diff);
    write_rest(out, v.rest_token, v.rest_lines);
    out.end_object();
}

void write_json(JsonWriter& out, const commands::LocalFileDiffHead& v) {
    out.begin_object();
    out.key("diff");
    write_json(out, v.diff);
    write_rest(out, v.rest_token, v.rest_lines);
    out.end_object();
}

void write_json(JsonWriter& out, const commands::HunkOutcome& v) {
    out.begin_object();
    out.key("status");
    write_json(out, v.status);
    out.key("staged").boolean(v.staged);
    out.key("diff");
    write_json(out, v.diff);
    out.end_object();
}

void write_json(JsonWriter& out, const commands::DiffLinesPart& v) {
    out.begin_object();
    out.key("hunks").begin_array();
    for (const auto& piece : v.hunks) {
        out.begin_object();
        out.key("hunk").number(piece.hunk);
        out.key("lines");
        write_json(out, piece.lines);
        out.end_object();
    }
    out.end_array();
    out.end_object();
}

}  // namespace quorvane::lib
