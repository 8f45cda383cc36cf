// Single hunks, checked against the header and lines the user saw.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/hunk.hpp"

namespace quorvane::commands {

void stage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                std::optional<std::string> expected_header, std::optional<std::vector<std::string>> expected_lines) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::stage, expected_lines));
}

void unstage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header, std::optional<std::vector<std::string>> expected_lines) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::unstage, expected_lines));
}

void discard_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header, std::optional<std::vector<std::string>> expected_lines) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::discard, expected_lines));
}

}  // namespace quorvane::commands
