/*
 * Reads regular files either up to a limit into memory or whole in pieces, and reports failures as
 * a BoundedFile with a problem instead of throwing for them. Each public function first looks at
 * the type by name, then opens without blocking and checks the type again on the descriptor,
 * because the name may point elsewhere by then. The variants that take a folder descriptor resolve
 * the name inside it and refuse links.
 */
#include "platform/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quorvane::platform {
namespace {

// The result has no bytes and size 0, so callers must check ok() before they take it for an empty
// file.
BoundedFile refused(BoundedFile::Problem problem, std::string message) {
    BoundedFile file;
    file.problem = problem;
    file.message = std::move(message);
    return file;
}

BoundedFile system_problem(int error) {
    // ENOTDIR counts as missing too: for "a/b" where "a" is a plain file, nothing can exist at the
    // path.
    if (error == ENOENT || error == ENOTDIR) return refused(BoundedFile::Problem::missing, std::generic_category().message(error));
    // Opening a link with O_NOFOLLOW fails with ELOOP, which is how a link swapped in after the
    // first look is reported.
    if (error == ELOOP) return refused(BoundedFile::Problem::link, "it is a symbolic link");
    return refused(BoundedFile::Problem::unreadable, std::generic_category().message(error));
}

// The link case can arise only from a look that does not follow links; stat and fstat report the
// target's type.
BoundedFile refuse_kind(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return refused(BoundedFile::Problem::link, "it is a symbolic link");
    if (S_ISDIR(info.st_mode)) return refused(BoundedFile::Problem::not_regular, "it is a folder");
    return refused(BoundedFile::Problem::not_regular, "it is not a regular file");
}

// Reads from an open regular file until `limit` bytes or its end.
BoundedFile read_open_file(int fd, std::uint64_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return system_problem(errno);
    if (!S_ISREG(info.st_mode)) return refuse_kind(info);
    BoundedFile file;
    file.size = static_cast<std::uint64_t>(info.st_size);
    // The size reported by the system is only a hint for reserving memory, capped by the limit so
    // that a huge sparse file reserves no more.
    const std::uint64_t wanted = file.size < limit ? file.size : limit;
    file.bytes.reserve(static_cast<std::size_t>(wanted));
    char buffer[65536];
    // One byte past the limit tells a file that grew past it from one that ends there.
    while (file.bytes.size() <= limit) {
        // With limit 10 and a file of 25 bytes, 11 are read, the last is dropped below and
        // `truncated` is set. The loop condition keeps this at 1 or more.
        std::uint64_t room = limit + 1 - file.bytes.size();
        ssize_t got = ::read(fd, buffer, room < sizeof buffer ? static_cast<std::size_t>(room) : sizeof buffer);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return system_problem(errno);
        if (got == 0) break;
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (file.bytes.size() > limit) {
        file.bytes.resize(static_cast<std::size_t>(limit));
        file.truncated = true;
    }
    // Covers a file that was over the limit at fstat but shrank while it was read.
    if (file.size > limit) file.truncated = true;
    // Covers a file that grew: with size 8, limit 10 and growth to 20, ten bytes are kept, size
    // becomes 10 and `truncated` is true. The size is then a lower bound.
    if (file.bytes.size() > file.size) file.size = file.bytes.size();
    return file;
}

// Opens a file already seen to be regular; O_NONBLOCK keeps a pipe swapped in
// meanwhile from blocking the open, and the descriptor's own type is checked again.
BoundedFile open_and_read(int folder, const char* name, int extra_flags, std::uint64_t limit) {
    int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags);
    if (fd < 0) return system_problem(errno);
    BoundedFile file = read_open_file(fd, limit);
    ::close(fd);
    return file;
}

}  // namespace

// Without `follow_links`, lstat sees the link itself and O_NOFOLLOW guards the open. Both concern
// the last component; links among the parent folders are still followed.
BoundedFile read_file_up_to(const std::filesystem::path& path, std::uint64_t limit, bool follow_links) {
    struct stat info {};
    int looked = follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (looked != 0) return system_problem(errno);
    if (!S_ISREG(info.st_mode)) return refuse_kind(info);
    return open_and_read(AT_FDCWD, path.c_str(), follow_links ? 0 : O_NOFOLLOW, limit);
}

BoundedFile read_file_up_to_at(int folder, const std::string& name, std::uint64_t limit) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return system_problem(errno);
    if (!S_ISREG(info.st_mode)) return refuse_kind(info);
    return open_and_read(folder, name.c_str(), O_NOFOLLOW, limit);
}

namespace {

// Calls `chunk` on the calling thread. The view points into a buffer that the next read
// overwrites, so a callee must copy what it wants to keep.
BoundedFile stream_open_file(int folder, const char* name, int extra_flags,
                             const std::function<void(std::string_view)>& chunk) {
    int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags);
    if (fd < 0) return system_problem(errno);
    BoundedFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        file = system_problem(errno);
    else if (!S_ISREG(info.st_mode))
        file = refuse_kind(info);
    // Covers both a failed fstat and a file that is no longer regular; `chunk` has not been called
    // yet.
    if (!file.ok()) {
        ::close(fd);
        return file;
    }
    std::string buffer(1 << 20, '\0');
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Replaces the whole result, so the size goes back to 0 although earlier pieces were
            // already handed out. Callers must discard those when ok() is false.
            file = system_problem(errno);
            break;
        }
        if (got == 0) break;
        // Counted from the bytes read, so it matches what `chunk` received even if the file
        // changes meanwhile.
        file.size += static_cast<std::uint64_t>(got);
        chunk(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    ::close(fd);
    return file;
}

}  // namespace

// Follows links, unlike stream_file_at.
BoundedFile stream_file(const std::filesystem::path& path, const std::function<void(std::string_view)>& chunk) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return system_problem(errno);
    if (!S_ISREG(info.st_mode)) return refuse_kind(info);
    return stream_open_file(AT_FDCWD, path.c_str(), 0, chunk);
}

BoundedFile stream_file_at(int folder, const std::string& name, const std::function<void(std::string_view)>& chunk) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return system_problem(errno);
    if (!S_ISREG(info.st_mode)) return refuse_kind(info);
    return stream_open_file(folder, name.c_str(), O_NOFOLLOW, chunk);
}

}  // namespace quorvane::platform
