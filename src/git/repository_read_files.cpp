/*
 * Looks at a fixed list of paths by file status and size, opening none of them, and returns the
 * first refusal it meets. The list goes through one check whose two flags say whether a link is
 * followed and whether the size limit applies. A path that doesn't exist passes, so a repository
 * need not have every file.
 */
#include "git/repository_read_files.hpp"

#include <fmt/format.h>

#include <filesystem>

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

bool is_special(fs::file_type type) {
    // The unknown type counts as special, since a file that exists but can't be classified might
    // still block a reader. A missing file has the type not_found and passes.
    return type == fs::file_type::fifo || type == fs::file_type::socket || type == fs::file_type::block ||
           type == fs::file_type::character || type == fs::file_type::unknown;
}

// The file as the user knows it: below the work tree relative to it.
std::string shown(const RepositoryPin& pin, const fs::path& path) {
    // With work tree /w, /w/sub/x is shown as sub/x, while /etc/x would become ../etc/x and is
    // shown in full.
    fs::path relative = path.lexically_relative(pin.work_tree);
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return path.string();
}

// `follow`: git follows a link there (inside the git folder, or a configured
// file); in the work tree it opens pattern files without following one.
std::string check(const RepositoryPin& pin, const fs::path& path, bool follow, bool pattern_file) {
    std::error_code error;
    // Without following, a link has the type symlink, which is neither special nor regular, so it
    // passes both tests whatever it points at.
    fs::file_status status = follow ? fs::status(path, error) : fs::symlink_status(path, error);
    if (is_special(status.type()))
        return fmt::format("'{}' in this repository is a named pipe, socket or device, not a file, so git was not run",
                           shown(pin, path));
    if (pattern_file && status.type() == fs::file_type::regular) {
        // A size that can't be read refuses nothing, and a file of exactly the limit still passes.
        const auto size = fs::file_size(path, error);
        if (!error && size > largest_pattern_file)
            return fmt::format("'{}' in this repository is larger than {} MB, so git was not run", shown(pin, path),
                               largest_pattern_file / (1024 * 1024));
    }
    return {};
}

}  // namespace

std::string blocking_read_file(const RepositoryPin& pin) {
    const fs::path work_tree(pin.work_tree), git_dir(pin.git_dir), common(pin.common_dir);
    for (const char* name : {".gitignore", ".gitattributes", ".mailmap"})
        if (auto refusal = check(pin, work_tree / name, false, true); !refusal.empty()) return refusal;
    for (const char* name : {"info/exclude", "info/attributes"})
        if (auto refusal = check(pin, common / name, true, true); !refusal.empty()) return refusal;
    for (const fs::path& path : {git_dir / "HEAD", git_dir / "index", git_dir / "config", git_dir / "config.worktree",
                                 common / "config", common / "packed-refs"})
        if (auto refusal = check(pin, path, true, false); !refusal.empty()) return refusal;
    for (const std::string& named : pin.named_files)
        if (auto refusal = check(pin, named, true, true); !refusal.empty()) return refusal;
    return {};
}

}  // namespace quorvane::git
