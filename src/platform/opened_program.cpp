/*
 * Opens a program once with O_PATH and takes the rest from that descriptor: its type, identity,
 * real path and first two bytes. As the given path is looked up a single time, these facts all
 * concern one file even if the path is changed meanwhile. open_program closes the descriptor on
 * every failure after the open; on success the OpenedProgram owns it and closes it when destroyed
 * or assigned over.
 */
#include "platform/opened_program.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvane::platform {
namespace {

std::string descriptor_link(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string path_of(int fd) {
    char buffer[4096];
    ssize_t length = ::readlink(descriptor_link(fd).c_str(), buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// An O_PATH descriptor cannot be read, so the file is opened a second time through its /proc link,
// which leads to the same open file whatever its path names by now.
bool begins_with_interpreter_line(int fd) {
    int readable = ::open(descriptor_link(fd).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (readable < 0) return true;  // unreadable to us: the descriptor is kept for whoever runs it
    char start[2] = {};
    ssize_t got = ::pread(readable, start, sizeof start, 0);
    ::close(readable);
    return got == 2 && start[0] == '#' && start[1] == '!';
}

}  // namespace

OpenedProgram& OpenedProgram::operator=(OpenedProgram&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // Leaves the source without a descriptor, so its destructor does not close the one just taken
    // over.
    other.fd_ = -1;
    real_path_ = std::move(other.real_path_);
    identity_ = other.identity_;
    script_ = other.script_;
    return *this;
}

OpenedProgram::~OpenedProgram() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<OpenedProgram> open_program(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                          static_cast<std::uint64_t>(info.st_size),
                          info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                          info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
    std::string real = path_of(fd);
    if (real.empty() || real.front() != '/') {
        error = "its path cannot be resolved";
        ::close(fd);
        return std::nullopt;
    }
    return OpenedProgram(fd, std::move(real), identity, begins_with_interpreter_line(fd));
}

}  // namespace quorvane::platform
