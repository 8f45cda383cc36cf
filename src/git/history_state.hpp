#pragma once
// What the history of a repository depends on besides its objects: HEAD, every
// reference, the shallow and graft lists and the configuration. Its stamp is
// read without starting git (file identities, sizes and times only); while it
// stays the same, so does the history that `git log` prints. Reading it costs
// a look at every loose reference, so a state once read is kept with a watch
// on the reference folders: checking it again then costs a fixed few files,
// however many references there are.
#include <memory>
#include <optional>
#include <string>

namespace quorvane::platform {
class TreeWatch;
}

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

// A stamp as read at one moment, with what checks it cheaply afterwards.
struct HistoryState {
    GitFolders folders;
    std::string stamp;  // history_state_stamp's
    std::string quick;  // the part outside the reference folders
    std::shared_ptr<platform::TreeWatch> watch;  // on the reference folders since just before they were read
};

std::optional<HistoryState> read_history_state(const std::string& repo);

// True only when the repository is certainly still in `state`: nothing in its
// reference folders changed since it was read, nor any other file of the
// stamp. False may also mean "read it again to know".
bool history_state_unchanged(const std::string& repo, const HistoryState& state);

}  // namespace quorvane::git
