/*
 * Decides whether a repository path, revision, branch name or file path may go on to a git command
 * or the disk, and words the refusal when it may not. Revision and file path checks work on the
 * text alone, while the repository, branch name and ref checks ask the file system or git. Refused
 * revisions pass through the escaper first, so control characters reach the message only in
 * escaped form.
 */
#include "git/checks.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "git/repository_pin.hpp"
#include "git/repository_refusal.hpp"
#include "git/runner.hpp"
#include "git/text.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {

bool is_git_repository(const std::string& path) {
    std::string entry = path;
    // An empty path gets no slash, so the entry becomes ".git" and not the rooted "/.git".
    if (!entry.empty() && entry.back() != '/' && entry.back() != '\\') entry += '/';
    entry += ".git";
    return platform::path_exists(entry);  // a path holding NUL is absent
}

Status check_repository(const std::string& path) {
    if (!is_git_repository(path)) return fail(std::string(NOT_A_REPOSITORY));
    // A missing pin alone is not a refusal: with start_failure set, git could not be started to
    // look, and the check passes.
    if (auto pinned = pin_repository(path); !pinned.pin && pinned.start_failure.empty()) return fail(pinned.refusal);
    return {};
}

Result<std::string> resolve_repo_root(const std::string& path) {
    if (auto checked = check_repository(path); !checked) return fail(checked.error());
    return path;
}

std::string escape_revision_text(std::string_view value) {
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        switch (c) {
            case '\t': out += "\\t"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\'': out += "\\'"; ++i; continue;
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            default: break;
        }
        // Quotes, backslash, tab, CR and LF have been handled above, so what is printable here is
        // copied as is.
        if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Decode one character (invalid bytes count as U+FFFD) and write its code point.
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            // The lead byte gives the sequence length. A stray continuation byte (0x80 to 0xBF)
            // gets 1, which the test below turns away, so it stays U+FFFD and one byte is
            // consumed.
            std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            std::string_view piece = value.substr(i, need);
            // The size test catches a sequence cut off by the end of the value, where substr
            // returns fewer bytes than asked for.
            if (piece.size() == need && need > 1 && is_valid_utf8(piece)) {
                len = need;
                cp = need == 2 ? ((c & 0x1F) << 6) : need == 3 ? ((c & 0x0F) << 12) : ((c & 0x07) << 18);
                for (std::size_t k = 1; k < need; ++k)
                    cp |= (static_cast<unsigned char>(piece[k]) & 0x3F) << (6 * (need - 1 - k));
            }
        }
        out += fmt::format("\\u{{{:x}}}", cp);
        i += len;
    }
    return out;
}

Status validate_object_id(std::string_view value) {
    // These are the lengths of SHA-1 and SHA-256 ids in hex; abbreviated or upper-case ids are
    // refused.
    const bool is_id = (value.size() == 40 || value.size() == 64) &&
                       value.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!is_id) return fail(repository_refusal(RepositoryRefusal::revision_invalid, escape_revision_text(value)));
    return {};
}

Status validate_revision(std::string_view value) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    bool refused = value.empty() || value.front() == '-' || value.find_first_of(std::string_view("\n\r\0", 3)) !=
                                                               std::string_view::npos;
    if (refused) return fail(repository_refusal(RepositoryRefusal::revision_invalid, escape_revision_text(value)));
    return {};
}

Status validate_branch_name(const std::string& repo, const std::string& name) {
    std::string trimmed(trim(name));
    if (trimmed.empty()) return fail(repository_refusal(RepositoryRefusal::branch_name_empty));
    // The dash test comes first and short-circuits, so a name that looks like an option is never
    // handed to git.
    if (trimmed.front() == '-' || !run_git(repo, {"check-ref-format", "--branch", trimmed}))
        return fail(repository_refusal(RepositoryRefusal::branch_name_invalid, trimmed));
    return {};
}

bool ref_exists(const std::string& repo, const std::string& ref) {
    return run_git(repo, {"show-ref", "--verify", "--quiet", ref}).ok();
}

bool is_dot_git_component(std::string_view component) {
    // The exact length lets names such as ".gitignore" and ".github" pass.
    if (component.size() != 4 || component[0] != '.') return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(component[1]) == 'g' && lower(component[2]) == 'i' && lower(component[3]) == 't';
}

Status guard_repo_relative_path(std::string_view path, platform::PathStyle style) {
    const bool windows = style == platform::PathStyle::windows;
    const std::string_view separators = windows ? "/\\" : "/";
    auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // No file name holds a NUL; the system would silently cut the path at it.
    if (path.find('\0') != std::string_view::npos) return fail(repository_refusal(RepositoryRefusal::path_holds_nul));
    if (!path.empty() && separators.find(path[0]) != std::string_view::npos)
        return fail(repository_refusal(RepositoryRefusal::path_not_relative));
    if (windows && path.size() >= 2 && is_letter(path[0]) && path[1] == ':')
        return fail(repository_refusal(RepositoryRefusal::path_not_relative));
    std::size_t start = 0;
    // The bound is inclusive so that the component after a trailing separator is visited too; it
    // is empty and passes. For "a/../b" the loop sees "a" at 0 to 1, then ".." at 2 to 4 and
    // refuses. After the last component start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(separators, start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component == "..") return fail(repository_refusal(RepositoryRefusal::path_traversal));
        if (is_dot_git_component(component)) return fail(repository_refusal(RepositoryRefusal::path_inside_git_folder));
        start = end + 1;
    }
    return {};
}

}  // namespace quorvane::git
