#include "platform/way_watch.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/background_close.hpp"

namespace quorvane::platform {
namespace {

constexpr std::uint32_t watched_events =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// A folder's own events (moved, removed, its watch gone) and lost events.
constexpr std::uint32_t whole_folder_events = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

WayWatch::WayWatch(const std::filesystem::path& root) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    root_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (inotify_ < 0 || root_ < 0) changed_ = true;
}

WayWatch::~WayWatch() {
    if (root_ >= 0) ::close(root_);
    // Its watches make the close wait for the kernel; the read it watched has its answer.
    close_in_background(inotify_);
}

bool WayWatch::watch_name(int descriptor, const std::string& name) {
    // The watch goes on the folder that is open, whatever its path leads to now.
    const std::string open_folder = "/proc/self/fd/" + std::to_string(descriptor);
    const int watch = ::inotify_add_watch(inotify_, open_folder.c_str(), watched_events);
    if (watch < 0) {
        changed_ = true;
        return false;
    }
    names_[watch].insert(name);
    return true;
}

bool WayWatch::add(std::string_view relative) {
    if (changed_) return false;
    int current = root_;
    int owned = -1;
    auto done = [&](bool kept) {
        if (owned >= 0) ::close(owned);
        return kept;
    };
    while (true) {
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        const bool last = slash == std::string_view::npos;
        if (!last) relative.remove_prefix(slash + 1);
        if (name.empty() || name == ".") {
            if (last) return done(true);
            continue;
        }
        if (name == "..") {
            changed_ = true;  // not a way below the root
            return done(false);
        }
        if (!watch_name(current, name)) return done(false);
        if (last) return done(true);
        const int next = ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Missing, a link or no folder: nothing is read below it through this way
        // now, and a change of its name is watched.
        if (next < 0) return done(true);
        if (owned >= 0) ::close(owned);
        owned = current = next;
    }
}

bool WayWatch::unchanged() {
    if (changed_) return false;
    alignas(struct inotify_event) char buffer[8192];
    while (!changed_) {
        const ssize_t read = ::read(inotify_, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (read <= 0) {
            changed_ = true;
            break;
        }
        for (ssize_t at = 0; at < read;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            if (event->mask & whole_folder_events) {
                changed_ = true;
                break;
            }
            if (event->len == 0) continue;
            auto watched = names_.find(event->wd);
            if (watched != names_.end() && watched->second.count(std::string(event->name))) {
                changed_ = true;
                break;
            }
        }
    }
    return !changed_;
}

}  // namespace quorvane::platform
