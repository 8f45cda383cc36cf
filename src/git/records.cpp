#include "git/records.hpp"

#include "git/path_bytes.hpp"
#include "git/text.hpp"

namespace quorvane::git {

DiffResult make_diff_result(std::vector<FileDiff> files) {
    DiffResult result;
    result.files = std::move(files);
    result.stats.files_changed = static_cast<std::uint32_t>(result.files.size());
    for (const auto& f : result.files) {
        result.stats.insertions += f.additions;
        result.stats.deletions += f.deletions;
    }
    return result;
}

std::string_view line_type_name(LineType type) {
    switch (type) {
        case LineType::add: return "add";
        case LineType::remove: return "remove";
        default: return "context";
    }
}

void to_json(Json& j, const Commit& v) {
    j = Json::object();
    j["hash"] = v.hash;
    j["short_hash"] = v.short_hash;
    j["message"] = v.message;
    j["author"] = v.author;
    j["author_email"] = v.author_email;
    j["date"] = v.date;
    j["parents"] = v.parents;
}

void to_json(Json& j, const ShaRef& v) {
    j = Json::object();
    j["sha"] = v.sha;
}

void to_json(Json& j, const DiffLine& v) {
    j = Json::object();
    j["line_type"] = line_type_name(v.line_type);
    j["content"] = v.content;
    j["old_line_no"] = json_or_null(v.old_line_no);
    j["new_line_no"] = json_or_null(v.new_line_no);
}

void to_json(Json& j, const DiffHunk& v) {
    j = Json::object();
    j["old_start"] = v.old_start;
    j["old_lines"] = v.old_lines;
    j["new_start"] = v.new_start;
    j["new_lines"] = v.new_lines;
    j["lines"] = v.lines;
    if (!v.line_endings_from.empty()) j["line_endings"] = Json{{"from", v.line_endings_from}, {"to", v.line_endings_to}};
}

void to_json(Json& j, const FileDiff& v) {
    j = Json::object();
    j["path"] = v.path;
    j["status"] = v.status;
    j["additions"] = v.additions;
    j["deletions"] = v.deletions;
    j["hunks"] = v.hunks;
    j["old_path"] = json_or_null(v.old_path);
    j["is_binary"] = v.is_binary;
    if (mode_changed(v)) {
        j["old_mode"] = *v.old_mode;
        j["new_mode"] = *v.new_mode;
    } else if (auto mode = unchanged_mode(v)) {
        j["mode"] = *mode;
    }
}

bool mode_changed(const FileDiff& v) { return v.old_mode && v.new_mode && *v.old_mode != *v.new_mode; }

std::optional<std::string> unchanged_mode(const FileDiff& v) {
    if (mode_changed(v)) return std::nullopt;
    return v.new_mode ? v.new_mode : v.old_mode;
}

void to_json(Json& j, const DiffResultStats& v) {
    j = Json::object();
    j["files_changed"] = v.files_changed;
    j["insertions"] = v.insertions;
    j["deletions"] = v.deletions;
}

void to_json(Json& j, const DiffResult& v) {
    j = Json::object();
    j["files"] = v.files;
    j["stats"] = v.stats;
}

void to_json(Json& j, const FileStatus& v) {
    j = Json::object();
    j["path"] = v.path;
    j["status"] = v.status;
    j["staged"] = v.staged;
    j["conflicted"] = v.conflicted;
    if (v.conflicted) j["conflict"] = v.conflict;
    if (!v.content.empty()) j["conflict_content"] = v.content;
    if (auto bytes = path_byte_form(v.path)) j["raw_path"] = *bytes;
}

void to_json(Json& j, const WorkingDirStatus& v) {
    j = Json::object();
    j["staged"] = Json(v.staged);
    j["unstaged"] = Json(v.unstaged);
    j["untracked"] = v.untracked;
    j["conflicted"] = Json(v.conflicted);
    for (std::size_t i = 0; i < v.untracked.size(); ++i)
        if (auto bytes = path_byte_form(v.untracked[i])) j["untracked_raw_paths"][std::to_string(i)] = *bytes;
}

void to_json(Json& j, const RepoInfo& v) {
    j = Json::object();
    j["path"] = v.path;
    j["name"] = v.name;
    j["current_branch"] = v.current_branch;
    j["is_dirty"] = v.is_dirty;
}

Json serialize_commit(const Commit& commit) { return Json(commit); }
Json serialize_file_diff(const FileDiff& diff) { return Json(diff); }
Json serialize_repo_info(const RepoInfo& info) { return Json(info); }
Json serialize_diff_result(const DiffResult& result) { return Json(result); }

std::vector<std::string> collect_first_words(std::string_view text, std::size_t skip) {
    std::vector<std::string> words;
    auto lines = split_lines(text);
    for (std::size_t i = skip; i < lines.size(); ++i) {
        std::string_view line = trim(lines[i]);
        if (line.empty()) continue;
        std::size_t end = 0, length = 0;
        while (end < line.size() && !starts_with_white_space(line.substr(end), length)) ++end;
        words.emplace_back(line.substr(0, end));
    }
    return words;
}

}  // namespace quorvane::git
