#pragma once
// What the history of a repository depends on besides its objects: HEAD, every
// reference, the shallow and graft lists and the configuration. Its stamp is
// read without starting git (file identities, sizes and times only), so it can
// be checked for every history page; while it stays the same, so does the
// history that `git log` prints.
#include <optional>
#include <string>

namespace quorvane::git {

// The repository's own folder (".git", or the one a ".git" file names) and the
// folder it shares with its other worktrees (the same unless it is a linked worktree).
struct GitFolders {
    std::string git_dir;
    std::string common_dir;
};

// Read from the ".git" entry of the repository's top folder; nullopt when it is
// neither a folder nor a readable "gitdir:" file.
std::optional<GitFolders> git_folders(const std::string& repo);

// Changes whenever HEAD, a reference, packed-refs, the shallow or graft list, or
// the repository's or the user's git configuration is written. nullopt when the
// repository's folders cannot be found this way.
std::optional<std::string> history_state_stamp(const std::string& repo);

}  // namespace quorvane::git
