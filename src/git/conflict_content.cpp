/*
 * Sorts conflicted paths by what they hold and tells whether a working file can be replaced
 * without losing edits. `classify_conflict` decides from values alone; the functions around it
 * collect those values from the index stages, `git check-attr` and the first bytes of the working
 * file. A whole status is handled with one attribute run, a single path with its own. The two
 * `working_file_` checks compare object ids rather than contents.
 */
#include "git/conflict_content.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "git/checked_run.hpp"
#include "git/repository_refusal.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"

namespace quorvane::git {
namespace {

bool is_mode(const std::optional<StageEntry>& stage, std::string_view mode) { return stage && stage->mode == mode; }

struct Attributes {
    std::string filter;
    std::string merge;
};

// The `filter` and `merge` attributes of each path, in one check-attr run.
std::map<std::string, Attributes, std::less<>> attributes_of(const std::string& root,
                                                             const std::vector<std::string_view>& paths) {
    std::string listed;
    for (std::string_view path : paths) listed.append(path).push_back('\0');
    GitRunOptions options;
    options.stdin_data = std::move(listed);
    const std::string output = run_ok(root, {"check-attr", "-z", "--stdin", "filter", "merge"}, options);
    std::map<std::string, Attributes, std::less<>> attributes;
    std::vector<std::string_view> fields = split_nul_fields(output);
    // Each record is three fields: path, attribute, value, such as "a.bin", "merge", "unset". Two
    // paths with two attributes give four records, and a leftover field at the end is not read.
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        Attributes& of = attributes[std::string(fields[i])];
        (fields[i + 1] == "filter" ? of.filter : of.merge) = std::string(fields[i + 2]);
    }
    return attributes;
}

// A file that cannot be read gives an empty start, which holds no NUL, so the entry's modes and
// attributes decide alone.
std::string working_start(const std::string& root, std::string_view path) {
    auto read = platform::read_file_up_to(std::filesystem::path(root) / std::string(path), binary_probe_bytes, false);
    return read.ok() ? std::move(read.bytes) : std::string();
}

ConflictContent classify_path(const std::string& root, std::string_view path, const UnmergedEntry& entry,
                              const Attributes& attributes) {
    return classify_conflict(entry, attributes.filter, attributes.merge, working_start(root, path));
}

}  // namespace

std::string_view conflict_content_name(ConflictContent content) {
    switch (content) {
        case ConflictContent::text: return "text";
        case ConflictContent::binary: return "binary";
        case ConflictContent::lfs: return "lfs";
        case ConflictContent::submodule: return "submodule";
    }
    return "text";
}

ConflictContent classify_conflict(const UnmergedEntry& entry, std::string_view filter, std::string_view merge,
                                  std::string_view start) {
    // The order of the tests matters from here on. One submodule stage is enough and wins over the
    // attributes, since no file content is merged there.
    for (const auto* stage : {&entry.base, &entry.ours, &entry.theirs})
        if (is_mode(*stage, "160000")) return ConflictContent::submodule;
    // Tested before the NUL probe, because the working file of an LFS path may hold the real
    // binary content, which would otherwise make it `binary`.
    if (filter == "lfs") return ConflictContent::lfs;
    for (const auto* stage : {&entry.base, &entry.ours, &entry.theirs})
        if (is_mode(*stage, "120000")) return ConflictContent::binary;
    // `-merge` in the attributes is reported as "unset" and `merge=binary` as "binary". An
    // "unspecified" value passes on to the NUL probe.
    if (merge == "unset" || merge == "binary") return ConflictContent::binary;
    // The cut keeps the limit for longer input too: a NUL at index 7999 counts, one at index 8000
    // does not.
    if (start.substr(0, binary_probe_bytes).find('\0') != std::string_view::npos) return ConflictContent::binary;
    return ConflictContent::text;
}

void add_conflict_contents(const std::string& root, WorkingDirStatus& status) {
    if (status.conflicted.empty()) return;
    try {
        // Entries and attributes are both read before the first row is changed, so a failure in
        // either leaves all rows untouched.
        const auto entries = unmerged_entries(root).value();
        std::vector<std::string_view> paths;
        for (const FileStatus& file : status.conflicted) paths.push_back(file.path);
        const auto attributes = attributes_of(root, paths);
        for (FileStatus& file : status.conflicted) {
            auto entry = entries.find(file.path);
            // The status and the index are read separately; a row without an unmerged entry keeps
            // the content it had.
            if (entry == entries.end()) continue;
            auto of = attributes.find(file.path);
            file.content = conflict_content_name(
                classify_path(root, file.path, entry->second, of == attributes.end() ? Attributes{} : of->second));
        }
    } catch (const GitError&) {
        // The rows stay as git's status gave them.
    }
}

Result<ConflictContent> conflict_content(const std::string& root, const std::string& file_path) {
    return checked([&] {
        const auto entries = unmerged_entries(root, file_path).value();
        auto entry = entries.find(file_path);
        if (entry == entries.end()) throw GitError(repository_refusal(RepositoryRefusal::not_in_conflict, file_path));
        return conflict_content(root, file_path, entry->second).value();
    });
}

Result<ConflictContent> conflict_content(const std::string& root, const std::string& file_path, const UnmergedEntry& entry) {
    return checked([&] {
        const auto attributes = attributes_of(root, {file_path});
        auto of = attributes.find(file_path);
        return classify_path(root, file_path, entry, of == attributes.end() ? Attributes{} : of->second);
    });
}

Result<bool> working_file_is(const std::string& root, const std::string& file_path, const StageEntry& side) {
    return checked([&] {
        // With the path given, `hash-object` applies its filters, so an LFS file hashes as its
        // pointer and can match the id in the index.
        if (side.mode != "160000") return trim(run_ok(root, {"hash-object", "--", file_path})) == side.object;
        // A submodule holds the commit it has checked out, what staging it records.
        GitChild head = run_checked((std::filesystem::path(root) / file_path).string(), {"rev-parse", "--verify", "-q", "HEAD"});
        // A directory without a readable HEAD answers false instead of failing.
        return head.accepted && trim(head.out) == side.object;
    });
}

Result<bool> working_file_holds_edits(const std::string& root, const std::string& file_path, const UnmergedEntry& entry) {
    return checked([&] {
        for (const auto* stage : {&entry.base, &entry.ours, &entry.theirs})
            if (is_mode(*stage, "160000")) return false;
        // `symlink_status` does not follow links, so a link with a missing target still counts as
        // a file that is there.
        std::error_code error;
        if (std::filesystem::symlink_status(std::filesystem::path(root) / file_path, error).type() ==
            std::filesystem::file_type::not_found)
            return false;
        // A side that deleted the file has no stage and is skipped.
        for (const auto* side : {&entry.ours, &entry.theirs})
            if (*side && working_file_is(root, file_path, **side).value()) return false;
        // git's merge as it wrote it, markers and all, before any filter.
        GitChild merged = run_checked(root, {"rev-parse", "--verify", "-q", "AUTO_MERGE:" + file_path});
        // Without a recorded merge to compare with, the file is taken to hold edits, so that the
        // caller does not treat it as replaceable.
        if (!merged.accepted) return true;
        return trim(run_ok(root, {"hash-object", "--no-filters", "--", file_path})) != trim(merged.out);
    });
}

}  // namespace quorvane::git
