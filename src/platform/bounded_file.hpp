#pragma once
// Reading at most a given number of bytes of a regular file. The file's type and
// size are looked at before any byte is read, and nothing but a regular file is
// ever opened, so a named pipe, socket or device can neither block a reader nor
// be read, and a huge or sparse file costs no more than the limit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quorvane::platform {

struct BoundedFile {
    enum class Problem {
        none,
        missing,      // nothing at the path
        link,         // a symbolic link where links are not followed
        not_regular,  // a folder, pipe, socket or device
        unreadable,   // the system refused to open or read it (`message` says why)
    };
    Problem problem = Problem::none;
    std::string message;   // the problem in words, for a failure text
    std::string bytes;     // the first bytes, at most the limit
    std::uint64_t size = 0;  // the whole file's size
    bool truncated = false;  // the file is larger than the limit

    bool ok() const { return problem == Problem::none; }
};

// The first `limit` bytes of the file at `path`; with `follow_links` false a link
// as the last component is refused, not followed.
BoundedFile read_file_up_to(const std::filesystem::path& path, std::uint64_t limit, bool follow_links = true);

// The same for the file `name` inside the folder open as `folder` (a descriptor),
// never following a link as `name`.
BoundedFile read_file_up_to_at(int folder, const std::string& name, std::uint64_t limit);

// Hands every byte of the regular file at `path` to `chunk`, a piece at a time,
// so a file of any size is read without being held; the same checks as above
// come first. The result carries the problem, the size, and no bytes.
BoundedFile stream_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& chunk);
// The same for the file `name` inside the folder open as `folder`, never
// following a link as `name`.
BoundedFile stream_file_at(int folder, const std::string& name, const std::function<void(std::string_view)>& chunk);

}  // namespace quorvane::platform
