#pragma once
// Writing a whole buffer to an open file descriptor, and the error the last
// failed system call left in errno.
#include <string_view>
#include <system_error>

namespace quorvane::platform {

// Writes all of `content`, going on after interrupted and partial writes; false
// when a write fails or writes nothing (errno then says why).
bool write_all(int fd, std::string_view content);

std::error_code last_error();

}  // namespace quorvane::platform
