#include "commands/uasset/uasset_commands.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "commands/command_failure.hpp"
#include "commands/uasset/side_loading.hpp"
#include "git/checks.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"
#include "uasset/json.hpp"

namespace quorvane::commands {
namespace side = uasset_side;

namespace {

std::string checked_root(const std::string& repoPath, const std::string& filePath) {
    std::string root = git::resolve_repo_root(repoPath).value();
    git::guard_repo_relative_path(filePath).value();
    return root;
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const UassetCommit& c) {
    json = nlohmann::ordered_json::object();
    json["hash"] = c.hash;
    json["shortHash"] = c.shortHash;
    json["author"] = c.author;
    json["date"] = c.date;
    json["subject"] = c.subject;
}

uasset::AssetDiff uasset_diff(std::string repoPath, std::string filePath, std::optional<std::string> oldRev,
                              std::optional<std::string> newRev, std::optional<bool> includeEditorInternal) {
    const std::string root = checked_root(repoPath, filePath);
    if (!side::is_uasset_path(filePath)) throw CommandFailure("Asset diff supports .uasset and .umap files only");
    const std::string old_revision = oldRev.value_or("HEAD");
    auto old_side = side::load_asset_side(root, filePath, old_revision);
    auto new_side = side::load_asset_side(root, filePath, newRev);
    if (!old_side && !new_side)
        throw CommandFailure(
            fmt::format("'{}' was not found in the working tree or at revision '{}'", filePath, old_revision));
    auto old_package = side::parse_side("old", std::move(old_side));
    auto new_package = side::parse_side("new", std::move(new_side));
    return uasset::diff_packages(std::move(old_package), std::move(new_package), side::file_stem_text(filePath),
                                 includeEditorInternal.value_or(false));
}

uasset::AssetSummary uasset_summary(std::string repoPath, std::string filePath, std::optional<std::string> rev) {
    const std::string root = checked_root(repoPath, filePath);
    if (!side::is_uasset_path(filePath)) throw CommandFailure("Asset summary supports .uasset and .umap files only");
    auto loaded = side::load_asset_side(root, filePath, rev);
    if (!loaded) {
        if (!rev) throw CommandFailure(fmt::format("File not found: {}", filePath));
        throw CommandFailure(fmt::format("'{}' does not exist at revision '{}'", filePath, *rev));
    }
    auto package = side::parse_side("requested", std::move(loaded));
    return uasset::build_asset_summary(*package, side::file_stem_text(filePath));
}

std::optional<UassetCommit> parse_history_line(std::string_view line) {
    // The subject keeps whatever follows the fourth NUL.
    auto fields = git::split_at_most(line, '\0', 5);
    if (fields.size() < 4) return std::nullopt;
    UassetCommit commit;
    commit.hash = std::string(git::trim(fields[0]));
    if (commit.hash.empty()) return std::nullopt;
    commit.shortHash = fields[1];
    commit.author = fields[2];
    commit.date = fields[3];
    if (fields.size() == 5) commit.subject = fields[4];
    return commit;
}

std::vector<UassetCommit> get_uasset_file_history(std::string repoPath, std::string filePath,
                                                  std::optional<std::uint32_t> limit) {
    const std::string root = checked_root(repoPath, filePath);
    const std::uint32_t count = std::clamp<std::uint32_t>(limit.value_or(50), 1, 500);
    std::string path = filePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Literal pathspecs: a path holding "*" or ":(" names only itself.
    auto run = git::run_git_capture(root, {"--literal-pathspecs", "log", "--follow",
                                           "--format=%H%x00%h%x00%an%x00%aI%x00%s", "-n", std::to_string(count), "--",
                                           path});
    if (!run) throw CommandFailure(run.error());
    if (run->exit_code != 0)
        throw CommandFailure(fmt::format("Failed to read the history of '{}': {}", path,
                                         git::trim(git::decode_utf8_lossy(run->err))));
    std::vector<UassetCommit> commits;
    const std::string output = git::decode_utf8_lossy(run->out);
    for (auto line : git::split_lines(output)) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto commit = parse_history_line(line)) commits.push_back(std::move(*commit));
    }
    return commits;
}

}  // namespace quorvane::commands
