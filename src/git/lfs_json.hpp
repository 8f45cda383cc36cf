#pragma once
// Reading Git LFS's JSON lock listings.
#include <string>
#include <string_view>
#include <vector>

#include "git/lfs.hpp"

namespace quorvane::git {

// Parses JSON text, refusing a key that appears twice in one object (the
// standard reader would silently keep the last one). Throws
// std::invalid_argument with a description of the fault.
Json parse_json_strict(std::string_view text);

// "lfs locks --json": an array of locks. `is_mine` compares each owner's name
// with `user_name` byte for byte (never for an empty user name). Throws
// std::invalid_argument on malformed text or a lock of the wrong shape.
std::vector<LfsLock> parse_lfs_lock_list(std::string_view text, std::string_view user_name);

// "lfs locks --verify --json": {"ours": [...], "theirs": [...]}, the server's
// own word on which locks belong to the user. Ours first, then theirs.
std::vector<LfsLock> parse_verified_lfs_locks(std::string_view text);

}  // namespace quorvane::git
