#pragma once
// A temporary file of the program's own for bulk records that need not stay in
// memory: written once, read back by place. It has no name on the disk from the
// moment it is made (so it goes however the program ends), only its owner may
// read it, and it lies in the program's cache folder (on the disk rather than a
// temporary folder that may be held in memory), else in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace quorvane::platform {

class SpillFile {
public:
    // nullptr when no such file can be made in any of the folders.
    static std::unique_ptr<SpillFile> create();
    // In `folder` only (for tests).
    static std::unique_ptr<SpillFile> create_in(const std::filesystem::path& folder);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Writes `size` bytes after what was written before; their place, or nullopt
    // when they could not all be written (a full disk): nothing is then counted.
    std::optional<std::uint64_t> append(const char* data, std::size_t size);
    // Reads exactly `size` bytes from `offset`; false when they cannot be read.
    bool read(std::uint64_t offset, char* data, std::size_t size) const;
    std::uint64_t size() const { return size_; }

private:
    explicit SpillFile(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
    std::uint64_t size_ = 0;
};

}  // namespace quorvane::platform
