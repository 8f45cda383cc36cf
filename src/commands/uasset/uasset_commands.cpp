/*
 * Compares two versions of one asset, summarises a single version or lists the commits that
 * touched it. Each command first gets the repository root and has the path checked through
 * checked_root. The diff and the summary then load the package bytes, parse them and pass the
 * result to the differ or the summary builder, while the history is asked of git directly. An
 * absent revision means the working tree for a summary and for the new side of a diff, but HEAD
 * for the old side.
 */
#include "commands/uasset/uasset_commands.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "commands/command_checks.hpp"
#include "commands/command_failure.hpp"
#include "commands/uasset/side_loading.hpp"
#include "git/checks.hpp"
#include "git/file_history.hpp"
#include "git/rename_source.hpp"
#include "git/text.hpp"
#include "platform/path_style.hpp"
#include "uasset/json.hpp"

namespace quorvane::commands {
namespace side = uasset_side;

namespace {

// Runs at the head of each command, before a path is joined to the root or handed to git. The
// returned root is what the later loads and git calls take.
std::string checked_root(const std::string& repo_path, const std::string& file_path) {
    std::string root = git::resolve_repo_root(repo_path).value();
    git::guard_repo_relative_path(file_path).value();
    return root;
}

}  // namespace

uasset::AssetDiff uasset_diff(std::string repo_path, std::string file_path, std::optional<std::string> old_rev,
                              std::optional<std::string> new_rev, std::optional<bool> include_editor_internal) {
    const std::string root = checked_root(repo_path, file_path);
    if (!side::is_uasset_path(file_path)) throw CommandFailure("Asset diff supports .uasset and .umap files only");
    // The lookups and the error message below use this resolved text, so they name HEAD when the
    // caller gave no old revision.
    const std::string old_revision = old_rev.value_or("HEAD");
    auto old_side = side::load_asset_side(root, file_path, old_revision);
    auto new_side = side::load_asset_side(root, file_path, new_rev);
    // A file renamed or moved between the two commits, or in the working tree, is compared
    // with its old path.
    if (!old_side && new_side) {
        // A lookup that fails and one that finds nothing both leave old_side empty, and the diff
        // goes on with no old package. A found path gets the same extension and path checks as the
        // caller's own before it is read.
        auto source = git::rename_source_between(root, old_revision, new_rev, file_path);
        if (source && source.value() && side::is_uasset_path(*source.value()) &&
            git::guard_repo_relative_path(*source.value()))
            old_side = side::load_asset_side(root, *source.value(), old_revision);
    }
    // And one moved away later is followed to where it went, as its history follows it.
    if (old_side && !new_side) {
        // At most one of the two lookups runs in a call: the one above needs a new side, this one
        // needs it missing.
        auto target = git::rename_target_between(root, old_revision, new_rev, file_path);
        if (target && target.value() && side::is_uasset_path(*target.value()) &&
            git::guard_repo_relative_path(*target.value()))
            new_side = side::load_asset_side(root, *target.value(), new_rev);
    }
    // One missing side is still a valid diff; only a file absent from both sides is an error.
    if (!old_side && !new_side)
        throw CommandFailure(
            fmt::format("'{}' was not found in the working tree or at revision '{}'", file_path, old_revision));
    auto sides = side::parse_sides(std::move(old_side), std::move(new_side));
    // Moving from an optional does not make it empty, so the resets drop what is left of the raw
    // bytes before the diff starts.
    old_side.reset();
    new_side.reset();
    // The stem comes from the requested path even when one side was read from another path.
    return uasset::diff_packages(std::move(sides.oldPackage), std::move(sides.newPackage), side::file_stem_text(file_path),
                                 include_editor_internal.value_or(false));
}

uasset::AssetSummary uasset_summary(std::string repo_path, std::string file_path, std::optional<std::string> rev) {
    const std::string root = checked_root(repo_path, file_path);
    if (!side::is_uasset_path(file_path)) throw CommandFailure("Asset summary supports .uasset and .umap files only");
    auto loaded = side::load_asset_side(root, file_path, rev);
    if (!loaded) {
        if (!rev) throw CommandFailure(fmt::format("File not found: {}", file_path));
        throw CommandFailure(fmt::format("'{}' does not exist at revision '{}'", file_path, *rev));
    }
    auto package = side::parse_side("requested", std::move(loaded));
    // The dereference relies on loaded having been found present above.
    return uasset::build_asset_summary(*package, side::file_stem_text(file_path));
}

std::vector<git::FileHistoryEntry> get_uasset_file_history(std::string repo_path, std::string file_path,
                                                           std::optional<std::uint32_t> limit) {
    const std::string root = checked_root(repo_path, file_path);
    // No limit gives 50 entries, 0 gives 1 and 9000 gives 500.
    const std::uint32_t count = std::clamp<std::uint32_t>(limit.value_or(50), 1, 500);
    std::string path = file_path;
    // Git writes paths with forward slashes. Elsewhere than on Windows a backslash may be part of
    // a file name, so there it must stay.
    if (platform::host_path_style() == platform::PathStyle::windows) std::replace(path.begin(), path.end(), '\\', '/');
    return take(git::file_history(root, path, count));
}

}  // namespace quorvane::commands
