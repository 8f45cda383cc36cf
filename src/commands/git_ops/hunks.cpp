// Single hunks, checked against the header the user saw.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/hunk.hpp"

namespace quorvane::commands {

void stage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                std::optional<std::string> expected_header) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::stage));
}

void unstage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::unstage));
}

void discard_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header) {
    require_repository(path);
    require(git::apply_hunk(path, file_path, hunk_index, expected_header, git::HunkAction::discard));
}

}  // namespace quorvane::commands
