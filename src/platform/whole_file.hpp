#pragma once
// The one reader of a whole file's bytes.
#include <filesystem>
#include <string>
#include <system_error>

namespace quorvane::platform {

struct WholeFile {
    std::string bytes;
    std::error_code error;  // set when the file could not be opened or read; `bytes` is then empty
    bool ok() const { return !error; }
};

// Reads until the end of the file (so files that grow or whose size the system
// does not know, like those under /proc, are read whole too).
WholeFile read_whole_file(const std::filesystem::path& path);

}  // namespace quorvane::platform
