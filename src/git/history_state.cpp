/*
 * Condenses the files that decide what git log prints into strings that are compared whole. The
 * repository's folders are resolved first, then the list of reference folders is built from them,
 * and both feed a quick part and a full stamp that begins with it. A full reading also keeps a
 * watch, so a later check rebuilds just the quick part and asks the watch about the rest. Stamps
 * are matched as plain text, so the order in which paths are appended must stay the same.
 */
#include "git/history_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "platform/file_status.hpp"
#include "platform/folder_stamps.hpp"
#include "platform/tree_watch.hpp"

namespace quorvane::git {
namespace {

namespace fs = std::filesystem;

// A pointer file holds one path.
constexpr std::uint64_t longest_pointer_file = 64 * 1024;

// The path a one-line pointer file holds ("gitdir: <path>" or a bare path), relative to `base`.
std::optional<std::string> pointed_folder(const fs::path& file, const fs::path& base, std::string_view prefix) {
    // Only a small regular file: a link to a device or a pipe put there is neither read nor waited on.
    auto read = platform::read_file_up_to(file, longest_pointer_file);
    // A file over the limit is refused whole, since a cut path could name another folder.
    if (!read.ok() || read.truncated) return std::nullopt;
    std::string_view text = trim(read.bytes);
    if (!text.starts_with(prefix)) return std::nullopt;
    // The second trim drops the space after the prefix: "gitdir: ../x\n" becomes "../x". With an
    // empty prefix the whole text is the path.
    text = trim(text.substr(prefix.size()));
    if (text.empty()) return std::nullopt;
    fs::path target(std::string{text});
    if (target.is_relative()) target = base / target;
    // Normalised by text alone, without following links: "../.." read against
    // /repo/.git/worktrees/a gives /repo/.git/.
    return target.lexically_normal().string();
}

void append_global_configuration(std::string& out) {
    const char* global = std::getenv("GIT_CONFIG_GLOBAL");
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A set GIT_CONFIG_GLOBAL takes the place of ~/.gitconfig even when empty, whereas an empty
    // XDG_CONFIG_HOME counts as unset.
    if (global) platform::append_path_stamp(global, out);
    else if (home) platform::append_path_stamp(std::string(home) + "/.gitconfig", out);
    if (xdg && *xdg) platform::append_path_stamp(std::string(xdg) + "/git/config", out);
    else if (home) platform::append_path_stamp(std::string(home) + "/.config/git/config", out);
}

}  // namespace

std::optional<GitFolders> git_folders(const std::string& repo) {
    const fs::path top(repo);
    const fs::path dot_git = top / ".git";
    GitFolders folders;
    if (platform::is_directory(dot_git.string())) {
        folders.git_dir = dot_git.string();
    } else if (auto pointed = pointed_folder(dot_git, top, "gitdir:")) {
        folders.git_dir = *pointed;
    } else {
        return std::nullopt;
    }
    folders.common_dir = folders.git_dir;
    const fs::path commondir = fs::path(folders.git_dir) / "commondir";
    if (platform::path_exists(commondir.string())) {
        auto common = pointed_folder(commondir, folders.git_dir, "");
        // An unreadable commondir fails the lookup; falling back to git_dir would stamp the wrong
        // references.
        if (!common) return std::nullopt;
        folders.common_dir = *common;
    }
    return folders;
}

namespace {

// The folders of references, each read file by file.
std::vector<std::string> reference_folders(const GitFolders& folders) {
    std::vector<std::string> trees = {folders.common_dir + "/refs"};
    // A linked worktree also has references of its own, so it gets three folders where a plain
    // repository gets two.
    if (folders.git_dir != folders.common_dir) trees.push_back(folders.git_dir + "/refs");
    trees.push_back(folders.common_dir + "/reftable");
    return trees;
}

// Everything but what is inside the reference folders: a fixed number of files, whatever the references.
std::string quick_stamp(const GitFolders& folders, const std::vector<std::string>& trees) {
    const std::string& git = folders.git_dir;
    const std::string& common = folders.common_dir;
    std::string stamp;
    stamp.reserve(1024);
    // HEAD and config.worktree belong to one worktree and come from git_dir; the other repository
    // files are shared and come from common_dir.
    platform::append_path_stamp(git + "/HEAD", stamp);
    platform::append_path_stamp(common + "/packed-refs", stamp);
    for (const auto& tree : trees) platform::append_path_stamp(tree, stamp);
    platform::append_path_stamp(common + "/shallow", stamp);
    platform::append_path_stamp(common + "/info/grafts", stamp);
    platform::append_path_stamp(common + "/config", stamp);
    platform::append_path_stamp(git + "/config.worktree", stamp);
    append_global_configuration(stamp);
    return stamp;
}

std::string full_stamp(const std::string& quick, const std::vector<std::string>& trees) {
    std::string stamp = quick;
    stamp.reserve(quick.size() + 4096);
    for (const auto& tree : trees) platform::append_tree_stamps(tree, stamp);
    return stamp;
}

}  // namespace

// Builds the same string as read_history_state's stamp, but sets up no watch.
std::optional<std::string> history_state_stamp(const std::string& repo) {
    auto folders = git_folders(repo);
    if (!folders) return std::nullopt;
    const auto trees = reference_folders(*folders);
    return full_stamp(quick_stamp(*folders, trees), trees);
}

std::optional<HistoryState> read_history_state(const std::string& repo) {
    auto folders = git_folders(repo);
    if (!folders) return std::nullopt;
    HistoryState state;
    state.folders = *folders;
    const auto trees = reference_folders(*folders);
    // Watched before they are read: a change while they are read is seen by the watch.
    state.watch = std::make_shared<platform::TreeWatch>(trees);
    state.quick = quick_stamp(*folders, trees);
    // Built on the quick part just stored, so both strings describe a single reading of those
    // files.
    state.stamp = full_stamp(state.quick, trees);
    return state;
}

bool history_state_unchanged(const std::string& repo, const HistoryState& state) {
    auto folders = git_folders(repo);
    // Folders are compared first because the watch stays on the old ones: a ".git" file pointed
    // elsewhere would go unnoticed by it.
    if (!folders || folders->git_dir != state.folders.git_dir || folders->common_dir != state.folders.common_dir)
        return false;
    // The watch is asked only once the quick part matches. The state must come from
    // read_history_state, which sets the watch used here.
    return quick_stamp(*folders, reference_folders(*folders)) == state.quick && state.watch->unchanged();
}

}  // namespace quorvane::git
