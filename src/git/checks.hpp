#pragma once
// Checks of user-supplied values before they reach a git command line or the
// file system. Every repository command keeps this order: the repository path
// first (is_git_repository / resolve_repo_root), then each revision, name and
// path argument, all before the first git call that uses them.
//
//   if (!git::is_git_repository(path)) throw CommandFailure("Not a valid git repository");
//   git::validate_revision(commit).value();          // throws with "Invalid revision '...'"
//   git::guard_repo_relative_path(file_path).value();
#include <string>
#include <string_view>

#include "git/result.hpp"
#include "platform/path_style.hpp"

namespace quorvane::git {

inline constexpr std::string_view NOT_A_REPOSITORY = "Not a valid git repository";

// True when `path`/.git exists (a folder, or a file as in linked worktrees and
// submodules); links are followed; any error counts as absent, and so does a
// path holding a NUL.
bool is_git_repository(const std::string& path);

// is_git_repository, and git may work there: the repository does not lead git
// to another folder and holds no file git would wait on for ever
// (git/repository_pin.hpp); else the reason. When git cannot be started to
// look, the check passes and the command's own git run fails as it would.
Status check_repository(const std::string& path);

// The path itself, unchanged, when check_repository accepts it; else its failure
// ("Not a valid git repository" when there is no repository).
Result<std::string> resolve_repo_root(const std::string& path);

// Refuses an empty value, a leading "-", and any LF, CR or NUL, with
// "Invalid revision '<value escaped>'". Everything else passes unchanged.
Status validate_revision(std::string_view value);

// The value as the revision check's message writes it: \t \r \n \' \" \\ escaped,
// printable ASCII as is, everything else as \u{hex}.
std::string escape_revision_text(std::string_view value);

// A new branch name: trimmed; empty -> "Branch name cannot be empty"; a leading
// "-" or a refusal of `git check-ref-format --branch` -> "Invalid branch name: '<name>'".
Status validate_branch_name(const std::string& repo, const std::string& name);

// "HEAD" and "@" (git's own name for HEAD): a branch or tag of that name would
// make "HEAD" ambiguous in every later git command.
constexpr bool is_reserved_ref_name(std::string_view name) { return name == "HEAD" || name == "@"; }

// A full object id (40 or 64 lower-case hex digits), else "Invalid revision '<value>'".
Status validate_object_id(std::string_view value);

// Whether the full ref (such as "refs/heads/main") exists; every failure is false.
bool ref_exists(const std::string& repo, const std::string& ref);

// A path that may be read inside the repository: refuses rooted paths ("Only
// repository-relative paths are allowed"), ".." components ("Path traversal
// ('..') is not allowed") and ".git" components in any letter case ("Reading .git
// internals is not allowed"). A NUL anywhere (which the system would cut the path
// at) gives "Paths cannot contain NUL characters". With Windows paths "\" separates
// and roots too and a drive ("C:", "c:x") is rooted; elsewhere both are file name
// characters. Does not touch the disk.
Status guard_repo_relative_path(std::string_view path, platform::PathStyle style = platform::host_path_style());

// True for a component that is ".git" in any ASCII letter case (exactly four bytes).
bool is_dot_git_component(std::string_view component);

}  // namespace quorvane::git
