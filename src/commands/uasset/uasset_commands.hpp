#pragma once
// The asset diff commands: uasset_diff, uasset_summary and get_uasset_file_history.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "uasset/differ.hpp"
#include "uasset/summary.hpp"

namespace quorvane::commands {

struct UassetCommit {
    std::string hash, shortHash, author, date, subject;
};
void to_json(nlohmann::ordered_json& json, const UassetCommit& commit);

uasset::AssetDiff uasset_diff(std::string repoPath, std::string filePath, std::optional<std::string> oldRev,
                              std::optional<std::string> newRev, std::optional<bool> includeEditorInternal);
uasset::AssetSummary uasset_summary(std::string repoPath, std::string filePath, std::optional<std::string> rev);
std::vector<UassetCommit> get_uasset_file_history(std::string repoPath, std::string filePath,
                                                  std::optional<std::uint32_t> limit);

std::optional<UassetCommit> parse_history_line(std::string_view line);

}  // namespace quorvane::commands
