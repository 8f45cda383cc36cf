#pragma once
// A program file held open from the moment it is checked until it is started,
// so what the user approved is exactly what runs: a link retargeted, or a file
// renamed over it, in between changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quorvane::platform {

// What makes one file this file: where it lives and its last change. A file
// rewritten in place, replaced, or given back an old modification time differs
// in one of them (the status-change time cannot be set back).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

class OpenedProgram {
public:
    OpenedProgram() = default;
    OpenedProgram(int fd, std::string real_path, FileIdentity identity, bool script)
        : fd_(fd), real_path_(std::move(real_path)), identity_(identity), script_(script) {}
    OpenedProgram(const OpenedProgram&) = delete;
    OpenedProgram& operator=(const OpenedProgram&) = delete;
    OpenedProgram(OpenedProgram&& other) noexcept { *this = std::move(other); }
    OpenedProgram& operator=(OpenedProgram&& other) noexcept;
    ~OpenedProgram();

    // Open without any access (O_PATH): it can be started, never read or written through.
    int fd() const { return fd_; }
    // The file's own path, links resolved, as the system names the open file.
    const std::string& real_path() const { return real_path_; }
    const FileIdentity& identity() const { return identity_; }
    // Begins with "#!": its interpreter reads it again through the descriptor.
    bool is_script() const { return script_; }

private:
    int fd_ = -1;
    std::string real_path_;
    FileIdentity identity_;
    bool script_ = false;
};

// Opens the regular file `path` names (following links once, at this moment).
// Nothing when there is none; `error` then says why.
std::optional<OpenedProgram> open_program(const std::string& path, std::string& error);

}  // namespace quorvane::platform
