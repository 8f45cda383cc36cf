/*
 * Plain records that carry results from the readers of git's output to the page: a reader fills
 * the fields it finds, and the matching to_json turns the record into a reply. Fields not found
 * keep the defaults given here, and an optional marks a value whose absence the page sees as null.
 */
#pragma once
// Records replied by the working-tree, branch and remote commands. Keys and
// their order are what the page reads.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quorvane::commands::git_ops {

using Json = nlohmann::ordered_json;

struct StashEntry {
    std::uint32_t index = 0;
    std::string message;
    std::string branch;
    std::string date;
    std::string hash;  // the entry's commit; lets a caller address exactly the entry it listed
};

struct Branch {
    std::string name;
    bool is_remote = false;
    bool is_current = false;
};

// When `gone` is set, `upstream` may still hold the configured name.
struct BranchTracking {
    std::string name;
    std::optional<std::string> upstream;
    std::uint32_t ahead = 0;
    std::uint32_t behind = 0;
    bool gone = false;
};

// parse_left_right_count fills this by position, so swapping the fields would swap the counts.
struct AheadBehind {
    std::uint32_t ahead = 0;
    std::uint32_t behind = 0;
};

struct Tag {
    std::string name;
    std::string hash;
    std::optional<std::string> date;
    std::optional<std::string> message;
};

struct LfsStatus {
    bool installed = false;
    std::optional<std::string> version;
    bool repo_uses_lfs = false;
};

struct LfsLock {
    std::string id;
    std::string path;
    std::optional<std::string> owner;
    std::optional<std::string> locked_at;
    bool is_mine = false;
};

struct Submodule {
    std::string name;
    std::string path;
    std::string url;
    // describe_submodule sets "uninitialized", "modified", "conflict" or "initialized".
    std::string status;
    std::optional<std::string> current_commit;
    std::optional<std::string> expected_commit;
    bool is_dirty = false;
};

// A new field reaches the page only once its overload writes it.
void to_json(Json& out, const StashEntry& entry);
void to_json(Json& out, const Branch& branch);
void to_json(Json& out, const BranchTracking& tracking);
void to_json(Json& out, const AheadBehind& counts);
void to_json(Json& out, const Tag& tag);
void to_json(Json& out, const LfsStatus& status);
void to_json(Json& out, const LfsLock& lock);
void to_json(Json& out, const Submodule& submodule);

}  // namespace quorvane::commands::git_ops
