#pragma once
// git's unmerged index entries (`git ls-files -u -z`): for each conflicted path,
// the version of the merge base (stage 1), ours (stage 2) and theirs (stage 3),
// each absent where that side has no file.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "git/result.hpp"

namespace quorvane::git {

struct StageEntry {
    std::string mode;    // "100644", "100755", "120000" (a link) or "160000" (a submodule's commit)
    std::string object;  // the blob's (or commit's) hash
};

struct UnmergedEntry {
    std::optional<StageEntry> base;
    std::optional<StageEntry> ours;
    std::optional<StageEntry> theirs;
};

// Reads "<mode> <object> <stage>\t<path>\0" entries; a malformed entry is skipped.
std::map<std::string, UnmergedEntry, std::less<>> parse_unmerged_entries(std::string_view output);

// Every unmerged path of the repository, or only `file_path` when given.
Result<std::map<std::string, UnmergedEntry, std::less<>>> unmerged_entries(const std::string& repo,
                                                                           const std::optional<std::string>& file_path = {});

}  // namespace quorvane::git
