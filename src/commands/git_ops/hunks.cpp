// Single hunks, checked against the header and lines the user saw; each replies
// with what it left of the file.
#include <future>

#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/hunk.hpp"
#include "git/repository_programs.hpp"
#include "git/status.hpp"

namespace quorvane::commands {
namespace {

HunkOutcome apply_and_read(const std::string& path, const std::string& file_path, std::uint64_t hunk_index,
                           const std::optional<std::string>& expected_header, git::HunkAction action,
                           const std::optional<std::vector<std::string>>& expected_lines,
                           const std::optional<std::vector<std::string>>& dropping = std::nullopt) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, action, expected_lines, dropping));
    return read_hunk_outcome(path, file_path, action == git::HunkAction::unstage);
}

}  // namespace

HunkOutcome read_hunk_outcome(const std::string& path, const std::string& file_path, bool shown_staged) {
    // Read as the page's own reads are, so the reply equals what it would read next.
    git::ReadingCommand reading;
    // The status and the diff the page most likely shows next are read at once; the
    // other diff only when the file has left the list it was shown from.
    auto status_read = std::async(std::launch::async, [&] { return git::file_status(path, file_path); });
    HunkOutcome outcome;
    outcome.staged = shown_staged;
    // Should the diff fail, the status read is waited for as its future goes.
    outcome.diff = get_local_file_diff_head(path, file_path, shown_staged, std::nullopt);
    outcome.status = take(status_read.get());
    const auto& shown = shown_staged ? outcome.status.staged : outcome.status.unstaged;
    const auto& other = shown_staged ? outcome.status.unstaged : outcome.status.staged;
    if (shown.empty() && !other.empty()) {
        outcome.staged = !shown_staged;
        outcome.diff = get_local_file_diff_head(path, file_path, outcome.staged, std::nullopt);
    }
    return outcome;
}

HunkOutcome stage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index, std::optional<std::string> expected_header,
                       std::optional<std::vector<std::string>> expected_lines, std::optional<std::vector<std::string>> dropping) {
    return apply_and_read(path, file_path, hunk_index, expected_header, git::HunkAction::stage, expected_lines, dropping);
}

HunkOutcome unstage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index, std::optional<std::string> expected_header,
                         std::optional<std::vector<std::string>> expected_lines, std::optional<std::vector<std::string>> dropping) {
    return apply_and_read(path, file_path, hunk_index, expected_header, git::HunkAction::unstage, expected_lines, dropping);
}

std::vector<std::string> list_hunk_would_drop(std::string path, std::string file_path, std::uint64_t hunk_index,
                                              std::optional<std::string> expected_header,
                                              std::optional<std::vector<std::string>> expected_lines, bool unstage) {
    require_repository(path);
    const auto action = unstage ? git::HunkAction::unstage : git::HunkAction::stage;
    const std::string patch = take(git::hunk_patch(path, file_path, hunk_index, expected_header, action, expected_lines));
    if (!take(git::hunk_drops_staged_lines(path, file_path, action, patch))) return {};
    return {file_path};
}

HunkOutcome discard_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                         std::optional<std::string> expected_header, std::optional<std::vector<std::string>> expected_lines) {
    return apply_and_read(path, file_path, hunk_index, expected_header, git::HunkAction::discard, expected_lines);
}

}  // namespace quorvane::commands
