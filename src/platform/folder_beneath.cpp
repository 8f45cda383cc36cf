/*
 * Walks from a root folder down to the folder that holds a file, and replaces a file's content
 * inside a folder that is already open. The walk holds one descriptor at a time, and the
 * replacement names everything relative to the descriptor it is given, so no full path is resolved
 * a second time. New content goes to a temporary file and takes the final name by rename, so a
 * reader finds either the old file or the new one. A failed walk can still carry an open folder,
 * so the error has to be checked first.
 */
#include "platform/folder_beneath.hpp"

#include "platform/descriptor_write.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvane::platform {
namespace {

std::string random_characters() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        for (auto& byte : bytes) byte = static_cast<unsigned char>(std::rand());
    std::string out;
    // sizeof counts the closing NUL, so the divisor is 63 - 1 = 62; a byte of 200 gives index 14,
    // the letter o.
    for (unsigned char byte : bytes) out += alphabet[byte % (sizeof alphabet - 1)];
    return out;
}

}  // namespace

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    // Without this test a self-move would close the descriptor and then forget it.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

OpenFolder::~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
}

FolderBeneath open_folder_beneath(const std::filesystem::path& root, std::string_view relative) {
    FolderBeneath found;
    found.folder = OpenFolder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!found.folder.is_open()) {
        found.error = last_error();
        return found;
    }
    while (true) {
        const std::size_t slash = relative.find('/');
        std::string component(relative.substr(0, slash));
        // What follows the last slash is the file's name: "a/b/c.txt" opens a, then b, and returns
        // "c.txt", while "a/" ends in an empty name and is invalid.
        if (slash == std::string_view::npos) {
            if (component.empty() || component == "." || component == "..") found.error = std::make_error_code(std::errc::invalid_argument);
            found.name = std::move(component);
            return found;
        }
        relative.remove_prefix(slash + 1);
        if (component.empty()) continue;  // a doubled separator
        if (component == "." || component == "..") {
            found.error = std::make_error_code(std::errc::invalid_argument);
            return found;
        }
        int next = ::openat(found.folder.fd(), component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            found.error = last_error();
            return found;
        }
        // The assignment closes the parent, which is no longer needed once the child is open.
        found.folder = OpenFolder(next);
    }
}

ReplaceFileResult replace_file_contents_at(int folder, const std::string& name, std::string_view content,
                                           const ReplaceFileOptions& options) {
    using Stage = ReplaceFileResult::Stage;
    mode_t mode = options.new_file_mode;
    struct stat existing {};
    // Only a regular file hands on its permissions; a link or a missing file leaves the mode from
    // the options.
    if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;

    const std::string prefix = options.temporary_prefix.empty() ? "." + name + "." : options.temporary_prefix;
    std::string temporary;
    int fd = -1;
    // Only a name that is already taken leads to another try; any other error ends at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = prefix + random_characters() + options.temporary_suffix;
        fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return {Stage::write, last_error()};
    }
    if (fd < 0) return {Stage::write, std::make_error_code(std::errc::file_exists)};

    // The error arrives as an argument, so errno is read before close and unlinkat can change it.
    auto fail = [&](Stage stage, std::error_code error, bool still_open) {
        if (still_open) ::close(fd);
        ::unlinkat(folder, temporary.c_str(), 0);
        return ReplaceFileResult{stage, error};
    };
    // fchmod sets the exact mode, which a mode given to openat would not, as the umask cuts that
    // one down.
    if (mode != 0600 && ::fchmod(fd, mode) != 0) return fail(Stage::write, last_error(), true);
    if (!write_all(fd, content)) return fail(Stage::write, last_error(), true);
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail(Stage::write, last_error(), true);
    // Linux releases the descriptor even when close reports an error; a second close could hit one
    // that another thread has just opened.
    if (::close(fd) != 0) return fail(Stage::write, last_error(), false);
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return fail(Stage::finalize, last_error(), false);
    ::fsync(folder);
    return {};
}

}  // namespace quorvane::platform
