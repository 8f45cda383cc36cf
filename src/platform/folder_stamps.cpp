/*
 * Writes file metadata as text meant to be compared with an earlier text for equality. Each item
 * found gives six numbers, each ended by a colon, then a semicolon; entries are preceded by their
 * name and "=", and a folder's content stands in braces. "-;" marks what could not be examined and
 * "?;" a folder that could not be read. Entries keep the order in which readdir returns them.
 */
#include "platform/folder_stamps.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace quorvane::platform {
namespace {

// Digits come out last first and are written back in reverse: 305 is stored as 5, 0, 3 and
// appended as "305:". The do loop makes zero "0:", and 24 places hold the 20 digits of the largest
// 64-bit value.
void append_number(std::string& out, unsigned long long value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) out += digits[--n];
    out += ':';
}

void append_info(const struct stat& info, std::string& out) {
    append_number(out, static_cast<unsigned long long>(info.st_ino));
    append_number(out, static_cast<unsigned long long>(info.st_size));
    append_number(out, static_cast<unsigned long long>(info.st_mtim.tv_sec));
    append_number(out, static_cast<unsigned long long>(info.st_mtim.tv_nsec));
    // The change time also moves when a program sets the modification time back after a rewrite.
    append_number(out, static_cast<unsigned long long>(info.st_ctim.tv_sec));
    append_number(out, static_cast<unsigned long long>(info.st_ctim.tv_nsec));
    out += ';';
}

// The entries of the open folder `fd` (which this takes over), each with its stamp.
void append_folder(int fd, std::string& out, int depth) {
    // On success closedir also closes the descriptor; on failure it still belongs to this
    // function.
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        out += "?;";
        return;
    }
    while (dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat info {};
        out += name;
        out += '=';
        // An entry can vanish between readdir and this call; its name stays in the text with the
        // absent mark.
        if (::fstatat(::dirfd(folder), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            out += "-;";
            continue;
        }
        append_info(info, out);
        // Reference folders are shallow; a depth limit keeps a looped mount from running away.
        if (S_ISDIR(info.st_mode) && depth < 32) {
            // O_NOFOLLOW covers an entry swapped for a link since the check above. If the open
            // fails, the entry keeps its own stamp without braces.
            int child = ::openat(::dirfd(folder), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (child >= 0) {
                out += '{';
                append_folder(child, out, depth + 1);
                out += '}';
            }
        }
    }
    ::closedir(folder);
}

}  // namespace

// Follows links, so a link gets the stamp of its target.
void append_path_stamp(const std::string& path, std::string& out) {
    struct stat info {};
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &info) != 0) {
        out += "-;";
        return;
    }
    append_info(info, out);
}

void append_tree_stamps(const std::string& folder, std::string& out) {
    struct stat info {};
    // lstat makes a link to a folder count as absent here, unlike in append_path_stamp.
    if (folder.find('\0') != std::string::npos || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        out += "-;";
        return;
    }
    append_info(info, out);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        out += "?;";
        return;
    }
    out += '{';
    append_folder(fd, out, 0);
    out += '}';
}

}  // namespace quorvane::platform
