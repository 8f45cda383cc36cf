/*
 * Turns a relative path into the resolved root, the resolved file and the path between them,
 * checking the text as given first and the place it leads to after.
 */
#include "git/repo_file.hpp"

#include "git/checks.hpp"
#include "git/working_file.hpp"

namespace quorvane::git {

Result<RepoFile> resolve_repo_file(const std::string& root, std::string_view relative,
                                   std::string_view dot_git_message) {
    if (auto guarded = guard_repo_relative_path(relative); !guarded) return fail(guarded.error());
    auto canonical_root = canonical_path(root);
    if (!canonical_root) return fail("Cannot resolve repository root: " + canonical_root.error());
    auto file = canonical_path(canonical_root.value() / std::filesystem::path(std::string(relative)));
    if (!file) return fail("File not found: " + file.error());
    if (auto inside = check_inside_repository(canonical_root.value(), file.value()); !inside) {
        // Only this exact text is passed on; every other failure becomes the caller's message.
        if (inside.error() == "Path escapes the repository") return fail(inside.error());
        return fail(std::string(dot_git_message));
    }
    // Taken from resolved paths: a link a.txt to src/b.txt yields "src/b.txt".
    std::string below = file.value().lexically_relative(canonical_root.value()).generic_string();
    return RepoFile{std::move(canonical_root).value(), std::move(file).value(), std::move(below)};
}

}  // namespace quorvane::git
