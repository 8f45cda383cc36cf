#pragma once
// Replacing a file's contents so that nobody, not even a crash or a power cut,
// ever sees it half written: the new bytes go to a uniquely named temporary
// file beside the target, are flushed to disk, and the temporary file is then
// renamed over the target.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace quorvane::platform {

struct ReplaceFileOptions {
    // The temporary file is named prefix + six random characters + suffix;
    // an empty prefix means "." + the target's name + ".".
    std::string temporary_prefix;
    std::string temporary_suffix = ".tmp";
    // The mode of a file created anew; an existing file keeps its own.
    mode_t new_file_mode = 0600;
    // Removes these permission bits from the kept mode of an existing file
    // (a file that may hold a secret is never readable by others).
    mode_t clear_bits = 0;
};

struct ReplaceFileResult {
    enum class Stage {
        done,
        write,     // creating, writing or flushing the temporary file failed
        finalize,  // renaming it over the target failed
    };
    Stage stage = Stage::done;
    std::error_code error;

    bool ok() const { return stage == Stage::done; }
};

// The folder must exist. On failure the target is untouched and no temporary
// file is left behind.
ReplaceFileResult replace_file_contents(const std::filesystem::path& target, std::string_view content,
                                        const ReplaceFileOptions& options = {});

}  // namespace quorvane::platform
