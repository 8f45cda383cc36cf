#pragma once
// Loading one side of an asset diff: the package bytes at a revision or in the working
// tree, its .uexp, and the fingerprints of its bulk-data companions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uasset/model.hpp"

namespace quorvane::commands::uasset_side {

// 512 MiB: the largest package file (and .uexp) that is read.
inline constexpr std::uint64_t max_asset_bytes = 536'870'912;

struct AssetSide {
    std::vector<std::uint8_t> mainBytes;
    std::optional<std::vector<std::uint8_t>> uexpBytes;
    std::vector<uasset::AssetCompanion> companions;
};

// Every failure below is thrown as CommandFailure with its message.
bool is_uasset_path(const std::string& path);
std::optional<std::string> companion_path(const std::string& path, const std::string& extension);
std::optional<std::string> file_stem_text(const std::string& path);

// The file's bytes, reached from the repository's folder without following a
// link on the way (a link there: "Path escapes the repository"); none when it
// does not exist.
std::optional<std::vector<std::uint8_t>> read_worktree_file(const std::string& root, const std::string& path);

// The revision a file of the package is read at. A side of a conflict (":2" mine, ":3"
// theirs) names that index stage of a file in conflict, and for a companion git merged
// without a conflict the commit that side comes from (the merged entry when git
// records none).
std::string side_revision(const std::string& root, const std::string& revision, const std::string& path);

// revision none: the working tree.
std::optional<AssetSide> load_asset_side(const std::string& root, const std::string& path,
                                         const std::optional<std::string>& revision);

// A Git LFS pointer file standing where the package should be (its object not pulled).
bool is_lfs_pointer(const std::vector<std::uint8_t>& bytes);

std::optional<uasset::ParsedPackage> parse_side(const char* sideName, std::optional<AssetSide>&& side);

// The two sides of a compare, the new one read beside the old, both only for diffing.
struct ParsedSides {
    std::optional<uasset::ParsedPackage> oldPackage, newPackage;
};
ParsedSides parse_sides(std::optional<AssetSide>&& oldSide, std::optional<AssetSide>&& newSide);

}  // namespace quorvane::commands::uasset_side
