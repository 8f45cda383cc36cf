#pragma once
// The read-only repository tools of the review agent: plain text for a model,
// capped so one answer stays small. They read tracked, non-ignored content only.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::commands {

std::string repo_read_file(std::string repo_path, std::string file_path, std::optional<std::uint32_t> offset,
                           std::optional<std::uint32_t> limit);
std::string repo_grep(std::string repo_path, std::string pattern, std::optional<std::string> file_glob);
std::string repo_list_files(std::string repo_path, std::optional<std::string> filter);

}  // namespace quorvane::commands
