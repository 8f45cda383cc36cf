#pragma once
// Single hunks: the file's current diff is cut into hunks, the chosen one is
// checked against the header the user saw and applied alone with git apply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

// What is done with the hunk: staged (from the working tree's diff), unstaged
// (from the staged diff) or discarded (the working tree's diff applied in reverse).
enum class HunkAction { stage, unstage, discard };

// The one-hunk patch of the hunk the user saw: `expected_lines` are its lines as
// shown (see shown_hunk_lines), and the hunk is cut only while the file's current
// hunk holds exactly those.
Result<std::string> hunk_patch(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                               const std::optional<std::string>& expected_header, HunkAction action,
                               const std::optional<std::vector<std::string>>& expected_lines = std::nullopt);

// Whether applying `patch` as `action` takes out of the index a staged line that
// is in no commit and not in the working file (a discard leaves the index alone).
Result<bool> hunk_drops_staged_lines(const std::string& repo, const std::string& file_path, HunkAction action,
                                     const std::string& patch);

// Applies the hunk the user saw; one that would take staged lines kept nowhere
// else out of the index is refused, touching nothing, unless `dropping` names its
// file, as the user agreed.
Status apply_hunk(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                  const std::optional<std::string>& expected_header, HunkAction action,
                  const std::optional<std::vector<std::string>>& expected_lines = std::nullopt,
                  const std::optional<std::vector<std::string>>& dropping = std::nullopt);

}  // namespace quorvane::git
