/*
 * Keeps bulk bytes in an unlinked file that lives only as long as its descriptor, so the close in
 * the destructor gives the space back. Creation tries the cache folder first and then the
 * temporary one. append returns the offset that read needs later; both use positioned I/O, so
 * size_ alone decides where the next record goes.
 */
#include "platform/spill_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/known_folders.hpp"
#include "platform/private_folder.hpp"

namespace quorvane::platform {
namespace {

int open_nameless(const std::filesystem::path& folder) {
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    // A file system without nameless files: a named one, unlinked at once.
    std::string name = (folder / "spill-XXXXXX").string();
    // mkostemp replaces the X's inside name itself, so the unlink below removes the very file just
    // made.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    return fd;
}

}  // namespace

std::unique_ptr<SpillFile> SpillFile::create_in(const std::filesystem::path& folder) {
    if (folder.empty()) return nullptr;
    const int fd = open_nameless(folder);
    if (fd < 0) return nullptr;
    return std::unique_ptr<SpillFile>(new SpillFile(fd));
}

std::unique_ptr<SpillFile> SpillFile::create() {
    try {
        const auto cache = application_cache_folder();
        if (!create_private_folders(cache))
            if (auto file = create_in(cache)) return file;
    } catch (const KnownFolderError&) {
        // no cache folder: the temporary folder below
    }
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    return error ? nullptr : create_in(temporary);
}

SpillFile::~SpillFile() { ::close(descriptor_); }

std::optional<std::uint64_t> SpillFile::append(const char* data, std::size_t size) {
    const std::uint64_t at = size_;
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = ::pwrite(descriptor_, data + done, size - done, static_cast<off_t>(at + done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return std::nullopt;
        done += static_cast<std::size_t>(wrote);
    }
    // Moves only once all bytes are written: if 20 of 50 bytes get written at size_ 100, it stays
    // 100 and the next append writes over them.
    size_ += size;
    return at;
}

bool SpillFile::read(std::uint64_t offset, char* data, std::size_t size) const {
    if (offset + size > size_) return false;
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = ::pread(descriptor_, data + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended early; retrying it like EINTR would loop forever.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace quorvane::platform
