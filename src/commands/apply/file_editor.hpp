#pragma once
// The fix editor's two commands: load an existing text file of the repository,
// and replace it with the edited text.
#include <optional>
#include <string>

namespace quorvane::commands {

std::string read_repo_file_text(std::string repo_path, std::string file_path);

// `expected_sha256`: the SHA-256 (hex) of the UTF-8 text the editor loaded; when
// given, a file whose current bytes differ is not replaced.
void write_repo_file_text(std::string repo_path, std::string file_path, std::string content,
                          std::optional<std::string> expected_sha256);

}  // namespace quorvane::commands
