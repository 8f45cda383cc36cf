/*
 * Installs a new program file by staging it in a fresh folder and renaming it into place, and
 * finds the path of the file now running. The two public replace functions differ only in the
 * writer they hand to replace_with, which does the staging, mode, flush, rename and clean-up.
 */
#include "platform/program_file.hpp"

#include "platform/descriptor_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace quorvane::platform {
namespace {

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/opt/app/program" gives "/opt/app"; "/program" has its slash at 0 and gives "/" rather than
    // an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies the file open as `from`, from its start, piece by piece.
bool copy_all(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        // pread leaves the descriptor's own offset alone, so the copy starts at byte 0 wherever
        // earlier reads stopped.
        ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!write_all(to, std::string_view(buffer.data(), static_cast<size_t>(got)))) return false;
        at += got;
    }
}

bool replace_with(const std::string& program_path, const std::function<bool(int)>& write_contents, std::string& error);

}  // namespace

bool replace_program_file(const std::string& program_path, std::string_view contents, std::string& error) {
    return replace_with(program_path, [contents](int fd) { return write_all(fd, contents); }, error);
}

bool replace_program_file_from(const std::string& program_path, int package_fd, std::string& error) {
    return replace_with(program_path, [package_fd](int fd) { return copy_all(package_fd, fd); }, error);
}

namespace {

bool replace_with(const std::string& program_path, const std::function<bool(int)>& write_contents, std::string& error) {
    struct stat installed {};
    if (::stat(program_path.c_str(), &installed) != 0 || !S_ISREG(installed.st_mode)) {
        error = "The installed program could not be found";
        return false;
    }
    const std::string directory = directory_of(program_path);
    std::string folder_template = directory + "/.quorvane-update-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> folder(folder_template.begin(), folder_template.end());
    folder.push_back('\0');
    if (!::mkdtemp(folder.data())) {  // mode 0700: no other user can swap the file before the rename
        error = "The program's folder cannot be written: " + std::string(std::strerror(errno));
        return false;
    }
    const std::string staged = std::string(folder.data()) + "/program";
    bool ok = false;
    int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd >= 0) {
        // fchmod is not narrowed by the umask, and 07777 also carries the setuid, setgid and
        // sticky bits over. The flush comes before the rename so that a crash cannot leave the
        // program's name on data that never reached the disk.
        ok = write_contents(fd) && ::fchmod(fd, installed.st_mode & 07777) == 0 && ::fsync(fd) == 0;
        // The descriptor is closed even when an earlier step failed, and a failing close also
        // stops the rename.
        ok = (::close(fd) == 0) && ok;
        if (ok) ok = ::rename(staged.c_str(), program_path.c_str()) == 0;
        if (!ok) error = "The update could not be put in place: " + std::string(std::strerror(errno));
    } else {
        error = "The update could not be written: " + std::string(std::strerror(errno));
    }
    ::unlink(staged.c_str());
    ::rmdir(folder.data());
    if (ok) {
        // Flushing the folder makes the rename durable. The new file is already in place by then,
        // so a failure here does not change the result.
        int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

}  // namespace

std::string running_program_path() {
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink adds no terminator, so the string is built from the returned length.
    if (length <= 0) return {};
    return program_path_from_link(std::string(buffer.data(), static_cast<size_t>(length)));
}

std::string program_path_from_link(std::string link) {
    constexpr std::string_view deleted = " (deleted)";
    // "/opt/program (deleted)" becomes "/opt/program"; a link without the suffix is returned
    // unchanged.
    if (link.size() > deleted.size() && link.ends_with(deleted)) link.resize(link.size() - deleted.size());
    return link;
}

}  // namespace quorvane::platform
