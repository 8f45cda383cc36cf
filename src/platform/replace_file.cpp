/*
 * Stages the content in a temporary file in the target's folder, then swaps it in with one rename.
 * Failures after the temporary file exists go through one clean-up helper, and the returned stage
 * tells whether preparing the file or the rename failed.
 */
#include "platform/replace_file.hpp"

#include "platform/descriptor_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvane::platform {

namespace {

// Makes the rename itself durable; the new contents are already on disk, so a
// failure here is not the caller's failure.
void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReplaceFileResult replace_file_contents(const std::filesystem::path& target, std::string_view content,
                                        const ReplaceFileOptions& options) {
    using Stage = ReplaceFileResult::Stage;
    // A bare name such as "notes.txt" has an empty parent, and an empty path could not be opened
    // by sync_folder.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();

    mode_t mode = options.new_file_mode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;
    // An existing 0644 with clear_bits 077 becomes 0600; the bits are cleared from new_file_mode
    // as well.
    mode &= ~options.clear_bits;

    std::string prefix = options.temporary_prefix.empty() ? "." + target.filename().string() + "." : options.temporary_prefix;
    std::string name_template = (folder / (prefix + "XXXXXX" + options.temporary_suffix)).string();
    // mkostemps creates the file exclusively, readable by the owner alone.
    int fd = ::mkostemps(name_template.data(), static_cast<int>(options.temporary_suffix.size()), O_CLOEXEC);
    if (fd < 0) return {Stage::write, last_error()};
    const std::string temporary = name_template;

    // The error is passed in as an argument, so it is fixed before close and unlink can change
    // errno.
    auto fail = [&](Stage stage, std::error_code error, bool still_open) {
        if (still_open) ::close(fd);
        ::unlink(temporary.c_str());
        return ReplaceFileResult{stage, error};
    };
    // The temporary file starts out as 0600, so only another mode needs setting.
    if (mode != 0600 && ::fchmod(fd, mode) != 0) return fail(Stage::write, last_error(), true);
    if (!write_all(fd, content)) return fail(Stage::write, last_error(), true);
    if (::fsync(fd) != 0) return fail(Stage::write, last_error(), true);
    // After close the descriptor must not be closed again, even on failure: its number may already
    // belong to another thread's file.
    if (::close(fd) != 0) return fail(Stage::write, last_error(), false);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(Stage::finalize, last_error(), false);
    sync_folder(folder);
    return {};
}

}  // namespace quorvane::platform
