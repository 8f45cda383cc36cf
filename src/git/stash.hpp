#pragma once
// Stashes: push (all changes or one file), list, pop, apply, drop, an entry's diff.
// An `expected_hash`, when given, must be the commit of the entry at `index` as
// the list gave it; otherwise the list changed and nothing is done.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/failure_table.hpp"
#include "git/field_table.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct StashEntry {
    std::uint32_t index = 0;
    std::string message;
    std::string branch;
    std::string date;
    std::string hash;  // the entry's commit; lets a caller address exactly the entry it listed
};

// The listing's fields: selector, commit, subject, committer date.
extern const FieldTable<StashEntry> stash_list_table;

inline constexpr std::string_view STASH_CHANGED = repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::stash_entry_changed)];

// The "stash@{N}" selector of an entry.
std::string stash_selector(std::uint32_t index);

// `git stash push [--include-untracked] [-m message]`; nothing to stash is a failure.
Status stash_push(const std::string& repo, const std::optional<std::string>& message, bool include_untracked);
// The one file's changes, with the message "Stash: <path>"; the path is checked first.
Status stash_push_file(const std::string& repo, const std::string& file_path);
Result<std::vector<StashEntry>> stash_list(const std::string& repo);
// Stops on conflicts with the "CONFLICT: " reply.
Status stash_pop(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash);
Status stash_apply(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash);
// Returns the dropped entry's commit, which `stash_store` puts back.
Result<std::string> stash_drop(const std::string& repo, std::uint32_t index, const std::optional<std::string>& expected_hash);
// `git stash store` of a dropped entry's commit, under its own message, as the newest entry.
Status stash_store(const std::string& repo, const std::string& commit);
// The entry's diff with its untracked files when git can show them.
Result<DiffResult> stash_diff(const std::string& repo, std::uint32_t index);

}  // namespace quorvane::git
