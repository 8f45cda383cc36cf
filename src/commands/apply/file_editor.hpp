#pragma once
// The fix editor's two commands: load an existing text file of the repository,
// and replace it with the edited text.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::commands {

std::string read_repo_file_text(std::string repo_path, std::string file_path);

// `expected_sha256`: the SHA-256 (hex) of the UTF-8 text the editor loaded; when
// given, a file whose current bytes differ is not replaced.
// `reviewed_text` from `reviewed_line` (1-based): the lines a review saw where the
// edit lands, joined by "\n"; a file that no longer holds them there is not replaced.
void write_repo_file_text(std::string repo_path, std::string file_path, std::string content,
                          std::optional<std::string> expected_sha256, std::optional<std::uint32_t> reviewed_line,
                          std::optional<std::string> reviewed_text);

}  // namespace quorvane::commands
