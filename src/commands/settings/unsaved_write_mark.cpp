/*
 * Remembers across runs that a store's last write failed, in an empty file beside the store whose
 * modification time is the message. A failed write sets that time, a successful one sets it to
 * zero, and taking the mark returns a nonzero time and then zeroes it. Nothing here locks: the
 * callers in settings_files.cpp hold the settings write lock.
 */
#include "commands/settings/unsaved_write_mark.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::commands {

namespace {

// Sets the mark's modification time; `when` null is now. Only the inode changes.
bool set_mark_time(const std::filesystem::path& mark, const timespec* when) {
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = when ? *when : timespec{0, UTIME_NOW};
    return ::utimensat(AT_FDCWD, mark.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes an empty mark when nothing stands there; an existing one (or anything else) is left alone.
bool make_mark(const std::filesystem::path& mark) {
    // O_EXCL makes this fail with EEXIST for whatever has the name, even a dangling link, and that
    // counts as success.
    int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

// The mark's modification time when it is a regular file.
std::optional<timespec> mark_time(const std::filesystem::path& mark) {
    struct stat info {};
    if (::lstat(mark.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_mtim;
}

constexpr timespec nothing_lost{0, 0};

}  // namespace

std::filesystem::path unsaved_write_mark_path(const std::filesystem::path& store_file) {
    // For "quorvane-settings.json" this is ".quorvane-settings.unsaved" in the same folder.
    return store_file.parent_path() / ("." + store_file.stem().string() + ".unsaved");
}

void note_unsaved_write(const std::filesystem::path& store_file, std::optional<std::int64_t> mirrored_at) {
    auto mark = unsaved_write_mark_path(store_file);
    if (!make_mark(mark)) return;
    // A zero time would read as nothing lost, so without a usable moment the mark takes the
    // current time.
    if (!mirrored_at || *mirrored_at <= 0) return void(set_mark_time(mark, nullptr));
    // 1700000000123 milliseconds become 1700000000 seconds and 123000000 nanoseconds.
    const timespec when{static_cast<time_t>(*mirrored_at / 1000), static_cast<long>(*mirrored_at % 1000) * 1000000};
    set_mark_time(mark, &when);
}

void note_saved_write(const std::filesystem::path& store_file) {
    auto mark = unsaved_write_mark_path(store_file);
    auto time = mark_time(mark);
    if (time && time->tv_sec == 0 && time->tv_nsec == 0) return;
    // Making the mark after a success too means a later failure on a full disk has only a time to
    // change, not a file to create.
    if (time || make_mark(mark)) set_mark_time(mark, &nothing_lost);
}

std::optional<std::int64_t> take_unsaved_write(const std::filesystem::path& store_file) {
    auto mark = unsaved_write_mark_path(store_file);
    auto time = mark_time(mark);
    if (!time || (time->tv_sec == 0 && time->tv_nsec == 0)) return std::nullopt;
    set_mark_time(mark, &nothing_lost);
    return static_cast<std::int64_t>(time->tv_sec) * 1000 + time->tv_nsec / 1000000;
}

}  // namespace quorvane::commands
