/*
 * Loops over write(2) until the buffer is used up; last_error() must be called before another call
 * changes errno.
 */
#include "platform/descriptor_write.hpp"

#include <unistd.h>

#include <cerrno>

namespace quorvane::platform {

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero return sets no errno, so an older value would be reported without this.
            if (written == 0) errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::error_code last_error() { return {errno, std::system_category()}; }

}  // namespace quorvane::platform
