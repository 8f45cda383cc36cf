/*
 * Answers each question about a path with one stat call, made through a shared helper that turns
 * any failure into false.
 */
#include "platform/file_status.hpp"

#include <sys/stat.h>

namespace quorvane::platform {
namespace {

bool stat_path(const std::string& path, struct stat& info) {
    // The system would read only the text before a NUL: another file.
    if (path.find('\0') != std::string::npos) return false;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool path_exists(const std::string& path) {
    struct stat info {};
    return stat_path(path, info);
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return stat_path(path, info) && S_ISDIR(info.st_mode);
}

std::optional<FileStamp> file_stamp(const std::string& path) {
    struct stat info {};
    if (!stat_path(path, info)) return std::nullopt;
    // The inode number is the identity: a new file renamed over the old one has another inode, so
    // the stamp differs even at equal size and time.
    return FileStamp{static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace quorvane::platform
