#pragma once
// Reaching a file below a folder one path component at a time, each opened
// relative to the one before and never through a symbolic link, so a folder
// swapped for a link while a write is under way cannot lead the write outside.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/replace_file.hpp"

namespace quorvane::platform {

// An open folder; closed with the object.
class OpenFolder {
public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : fd_(fd) {}
    OpenFolder(OpenFolder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();
    int fd() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct FolderBeneath {
    OpenFolder folder;   // the folder holding the file
    std::string name;    // the file's name in it
    std::error_code error;  // ELOOP or ENOTDIR when a component is a link or no folder
};

// Opens `root`, then each folder of `relative` ("/"-separated, below `root`, with
// no "." or ".." components) from the one before with O_NOFOLLOW; the last
// component is the file's name, not opened.
FolderBeneath open_folder_beneath(const std::filesystem::path& root, std::string_view relative);

// replace_file_contents for the file `name` in an open folder: the temporary
// file is created in that folder and renamed over `name` there, and a link as
// `name` is replaced, never written through.
ReplaceFileResult replace_file_contents_at(int folder, const std::string& name, std::string_view content,
                                           const ReplaceFileOptions& options = {});

}  // namespace quorvane::platform
