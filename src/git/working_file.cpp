#include "git/working_file.hpp"


#include "git/checks.hpp"

namespace quorvane::git {

Result<std::filesystem::path> canonical_path(const std::filesystem::path& path) {
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error) return fail(error.message());
    return canonical;
}

Status check_inside_repository(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator
        if (f == file.end() || *r != *f) return fail("Path escapes the repository");
    }
    bool below_root = false;
    for (; f != file.end(); ++f) {
        if (f->empty()) continue;
        below_root = true;
        if (is_dot_git_component(f->native())) return fail("Reading .git internals is not allowed");
    }
    // The root itself is only ever a folder; anything else there is not a repository file.
    std::error_code error;
    if (!below_root && !std::filesystem::is_directory(file, error)) return fail("Path escapes the repository");
    return {};
}

}  // namespace quorvane::git
