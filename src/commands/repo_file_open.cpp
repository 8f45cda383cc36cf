/*
 * Reaches a working-tree file in two steps that share one folder handle: the first opens the
 * parent folder, the second reads the name relative to that descriptor, so the folder path is not
 * looked up again in between. Results that point to a link or a wrong file type become a
 * CommandFailure; other problems stay in the returned value, which the caller must check before
 * using it.
 */
#include "commands/repo_file_open.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include "commands/command_failure.hpp"
#include "platform/known_folders.hpp"

namespace quorvane::commands {

platform::FolderBeneath open_repo_folder_of(const std::filesystem::path& canonical_root, const std::string& relative) {
    auto place = platform::open_folder_beneath(canonical_root, relative);
    if (place.error == std::errc::too_many_symbolic_link_levels || place.error == std::errc::not_a_directory)
        throw CommandFailure("Path escapes the repository");
    return place;
}

platform::BoundedFile read_repo_file_at(const platform::FolderBeneath& place, const std::string& file_path,
                                        std::uint64_t limit) {
    auto read = platform::read_file_up_to_at(place.folder.fd(), place.name, limit);
    if (read.problem == platform::BoundedFile::Problem::link) throw CommandFailure("Path escapes the repository");
    if (read.problem == platform::BoundedFile::Problem::not_regular)
        throw CommandFailure(fmt::format("'{}' is not a regular file", file_path));
    return read;
}

bool is_in_application_folder(const platform::FolderBeneath& place) {
    struct stat folder {};
    struct stat application {};
    if (::fstat(place.folder.fd(), &folder) != 0) return false;
    try {
        if (::stat(platform::application_folder().c_str(), &application) != 0) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Device and inode together identify a folder, so the comparison holds whatever spelling of
    // the path led to it.
    return folder.st_dev == application.st_dev && folder.st_ino == application.st_ino;
}

}  // namespace quorvane::commands
