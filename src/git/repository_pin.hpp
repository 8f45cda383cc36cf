#pragma once
// git works on the folder the program opened, and on nothing else. A
// repository's own files can send git elsewhere: core.worktree in its
// configuration (absolute, or relative such as "../../.."), a .git file or link
// naming another repository's git folder, a commondir naming another
// repository, a link inside the git folder to one outside it. git would then
// list, overwrite, stage and delete another folder's files while the window
// shows this one. So every git child runs with GIT_DIR and GIT_WORK_TREE set to
// what was checked here (git/core.hpp), and a repository whose own files lead
// elsewhere is refused with a message that says where they lead.
//
// Accepted: a .git folder in the opened folder; a .git file (or link) leading to
// a git folder that names this folder as its work tree: a linked worktree's
// folder (<common>/worktrees/<name>, whose gitdir file names this folder's
// .git) or a submodule's (whose core.worktree is this folder).
//
// git's own check of the repository's owner (safe.directory) is kept: it is
// asked once by a run that finds the repository the way git always does.
// Before every run, the files git reads on nearly every command (.gitignore,
// .gitattributes, .mailmap, info/exclude, info/attributes, the configuration,
// HEAD, the index and the files the configuration names for these) must not be
// a named pipe, socket or device, which git would wait on for ever, and the
// pattern files must be of a bounded size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.hpp"

namespace quorvane::git {

// Larger pattern files (.gitignore and the like) are refused.
inline constexpr std::uint64_t largest_pattern_file = 100ull * 1024 * 1024;

struct RepositoryPin {
    std::string work_tree;   // the opened folder, absolute, links resolved
    std::string git_dir;     // its git folder, absolute, links resolved
    std::string common_dir;  // the repository a linked worktree shares; else git_dir
    // What the configuration names for git to read (core.excludesFile,
    // core.attributesFile, mailmap.file), as absolute paths.
    std::vector<std::string> named_files;
};

struct PinnedRepository {
    std::optional<RepositoryPin> pin;  // git may run, pinned to it
    std::string refusal;               // git must not run here: the reason, in words
    std::string start_failure;         // git could not be started to look (the system's text)
};

// Looks at the repository of `repo` (the folder as a command received it). The
// checked layout is kept while its files are unchanged; the files git reads
// are looked at on every call.
PinnedRepository pin_repository(const std::string& repo);

// GIT_DIR and GIT_WORK_TREE of the pin. What else would move git's common
// folder, index, object store or refs is never inherited (git/inherited_environment.hpp).
std::vector<platform::EnvOverride> pinned_environment(const RepositoryPin& pin);

}  // namespace quorvane::git
