#include "platform/tree_watch.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quorvane::platform {
namespace {

constexpr std::uint32_t watched_events = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                         IN_DONT_FOLLOW;
// Reference folders are shallow; a depth limit keeps a looped mount from running away.
constexpr int deepest_folder = 32;

// Watches `path` and the folders inside it; false when any of them could not be watched.
bool watch_tree(int fd, const std::string& path, int depth) {
    if (path.find('\0') != std::string::npos) return false;
    if (::inotify_add_watch(fd, path.c_str(), watched_events) < 0) return false;
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return false;
    bool kept = true;
    while (dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool is_folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            is_folder = ::fstatat(::dirfd(folder), name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (!is_folder) continue;
        if (depth >= deepest_folder || !watch_tree(fd, path + "/" + name, depth + 1)) {
            kept = false;
            break;
        }
    }
    ::closedir(folder);
    return kept;
}

}  // namespace

TreeWatch::TreeWatch(const std::vector<std::string>& folders) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        changed_ = true;
        return;
    }
    for (const auto& folder : folders) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 && errno == ENOENT) continue;
        if (!watch_tree(fd_, folder, 0)) {
            changed_ = true;
            break;
        }
    }
}

TreeWatch::~TreeWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool TreeWatch::unchanged() {
    std::lock_guard lock(mutex_);
    if (changed_) return false;
    // Any event at all (an overflow of the queue too) counts as a change.
    alignas(struct inotify_event) char events[4096];
    const ssize_t read = ::read(fd_, events, sizeof events);
    if (read > 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) changed_ = true;
    return !changed_;
}

}  // namespace quorvane::platform
