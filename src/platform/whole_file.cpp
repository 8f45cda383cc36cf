/*
 * Reads a file to its end in 64 KiB blocks and returns either its bytes or the error that stopped
 * it, retrying a read that a signal interrupted and dropping the partial bytes on failure.
 */
#include "platform/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane::platform {

WholeFile read_whole_file(const std::filesystem::path& path) {
    WholeFile file;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.error = std::error_code(errno, std::system_category());
        return file;
    }
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // errno is taken before the close below, which may overwrite it.
            file.error = std::error_code(errno, std::system_category());
            file.bytes.clear();
            break;
        }
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return file;
}

}  // namespace quorvane::platform
