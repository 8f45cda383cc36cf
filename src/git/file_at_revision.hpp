#pragma once
// The bytes of one repository file at a revision, as git would check it out
// (smudge and end-of-line filters applied: a Git LFS file yields its content).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "git/result.hpp"
#include "platform/path_style.hpp"

namespace quorvane::git {

// "<rev>:<path>", the name git gives a file at a revision; with Windows paths a
// "\\" in the path becomes "/" (elsewhere it is part of a file name).
std::string revision_object(const std::string& rev, const std::string& path,
                            platform::PathStyle style = platform::host_path_style());

// Runs `git cat-file --filters <rev>:<path>`.
// Returns the bytes; std::nullopt when the path does not exist at that revision;
// or a failure: "Revision '<rev>' was not found in this repository", the Git LFS
// message, "Failed to read '<path>' at revision '<rev>': <git's text>", or
// run_git_capture's start failure. The caller has already checked root
// (resolve_repo_root), rev (validate_revision) and path (guard_repo_relative_path).
Result<std::optional<std::string>> read_file_at_revision(const std::string& root, const std::string& rev,
                                                         const std::string& path);

// The size a checkout of the file would have, as far as git can tell without
// producing it: the blob's size, or for a Git LFS pointer the size it points at.
// None when git cannot tell (a read that follows then reports why).
std::optional<std::uint64_t> checkout_size_at_revision(const std::string& root, const std::string& rev,
                                                       const std::string& path);

// The file at a revision as git would check it out, handed over chunk by chunk
// so that nothing is held whole; false when git cannot produce it.
bool stream_file_at_revision(const std::string& root, const std::string& rev, const std::string& path,
                             const std::function<void(std::string_view)>& on_chunk);

// `git show --no-textconv <object> --` as text ("HEAD:<path>", ":<path>" for the
// index) when it prints at most `limit` bytes; an empty optional when it prints more;
// a failure with run_git's message.
Result<std::optional<std::string>> show_text_up_to(const std::string& repo, const std::string& object,
                                                   std::size_t limit);

inline constexpr const char* LFS_UNAVAILABLE_MESSAGE =
    "The old version of this file is stored in Git LFS and could not be retrieved. Run 'git lfs pull' or check "
    "your network connection, then try again.";

}  // namespace quorvane::git
