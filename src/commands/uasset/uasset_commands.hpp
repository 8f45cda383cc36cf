/*
 * Declares the three asset commands, which take their arguments by value and return finished
 * result objects; a missing asset or a wrong file type is reported as an exception.
 */
#pragma once
// The asset diff commands: uasset_diff, uasset_summary and get_uasset_file_history.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "git/file_history.hpp"
#include "uasset/differ.hpp"
#include "uasset/summary.hpp"

namespace quorvane::commands {


// No old_rev means HEAD, no new_rev the working tree.
uasset::AssetDiff uasset_diff(std::string repo_path, std::string file_path, std::optional<std::string> old_rev,
                              std::optional<std::string> new_rev, std::optional<bool> include_editor_internal);
uasset::AssetSummary uasset_summary(std::string repo_path, std::string file_path, std::optional<std::string> rev);
// The limit defaults to 50 and is kept within 1 to 500.
std::vector<git::FileHistoryEntry> get_uasset_file_history(std::string repo_path, std::string file_path,
                                                           std::optional<std::uint32_t> limit);

}  // namespace quorvane::commands
