#pragma once
// What the system says about a path without opening it: whether something is
// there, whether it is a folder, and the stamp that changes when a file is
// rewritten. Links are followed; any error counts as absent.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::platform {

bool path_exists(const std::string& path);
bool is_directory(const std::string& path);

// Identity, size and modification time: equal stamps mean the file was not rewritten.
struct FileStamp {
    std::uint64_t identity = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
};
std::optional<FileStamp> file_stamp(const std::string& path);

}  // namespace quorvane::platform
