/*
 * Creates and tightens folders, setting modes with chmod so that the umask has no say in the
 * result. make_tree_private first runs create_private_folders, then walks the tree with nftw,
 * whose callback leaves its first error in a thread-local variable that must be cleared before
 * each walk.
 */
#include "platform/private_folder.hpp"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quorvane::platform {
namespace {

constexpr mode_t folder_mode = 0700;
constexpr mode_t file_mode = 0600;

std::error_code last_error() { return {errno, std::generic_category()}; }

// nftw passes no user pointer: the first error of the walk running on this thread.
thread_local std::error_code walk_error;

int tighten_entry(const char* path, const struct stat* info, int kind, struct FTW*) {
    mode_t wanted = 0;
    if (kind == FTW_D || kind == FTW_DP) wanted = folder_mode;
    else if (kind == FTW_F && S_ISREG(info->st_mode)) wanted = file_mode;
    else return 0;  // links, sockets, pipes and entries that could not be looked at
    // A failed chmod is only noted and the walk goes on, since a nonzero return would make nftw
    // stop there.
    if ((info->st_mode & 07777) != wanted && ::chmod(path, wanted) != 0 && !walk_error) walk_error = last_error();
    return 0;
}

}  // namespace

std::error_code create_private_folders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // Gathers missing folders from the deepest up to the first that exists; the next loop runs
    // backwards so parents come first. With only /a present, /a/b/c is gathered as c, b and made
    // as b, c.
    for (auto at = folder; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at, error)) break;
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), folder_mode) != 0) {
            if (errno == EEXIST && std::filesystem::is_directory(*it, error)) continue;  // made meanwhile
            return last_error();
        }
        // The umask may have taken bits away (or, for 000, added none): set them exactly.
        if (::chmod(it->c_str(), folder_mode) != 0) return last_error();
    }
    if (!std::filesystem::is_directory(folder, error)) return error ? error : std::make_error_code(std::errc::not_a_directory);
    return {};
}

std::error_code keep_folder_private(const std::filesystem::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return last_error();
    // A link, a non-folder or a folder of another user is left alone and counts as success.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return {};
    if ((info.st_mode & 0077) == 0) return {};
    // Takes away group and other bits only: 0755 becomes 0700, 0555 becomes 0500.
    if (::chmod(folder.c_str(), info.st_mode & 07700) != 0) return last_error();
    return {};
}

std::error_code make_tree_private(const std::filesystem::path& folder) {
    if (auto error = create_private_folders(folder)) return error;
    walk_error.clear();
    if (::nftw(folder.c_str(), tighten_entry, 16, FTW_PHYS | FTW_MOUNT) != 0 && !walk_error) walk_error = last_error();
    return walk_error;
}

}  // namespace quorvane::platform
