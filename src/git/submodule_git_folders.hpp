#pragma once
// The git folders that a git of a repository may enter besides its own: a
// status or diff looks into every submodule the index holds, running a git
// there with that submodule's configuration, and that git looks into its own
// submodules in turn. A submodule's git folder is either absorbed into the
// superproject (<git dir>/modules/<name>, nested for theirs) or its own .git
// folder inside the submodule's folder, as a clone made there leaves it.
//
//   for (const auto& folder : submodule_git_folders(pin)) read_configuration_of(folder.git_dir);
//
// What is found is bounded (depth and count), and finding it runs no program of
// any repository: git runs here only to list the index's submodule entries.
#include <string>
#include <vector>

#include "git/core.hpp"
#include "git/repository_pin.hpp"

namespace quorvane::git {

struct SubmoduleGitFolder {
    std::string git_dir;    // absolute
    std::string work_tree;  // absolute; empty for an absorbed folder no work tree leads to
};

std::vector<SubmoduleGitFolder> submodule_git_folders(const RepositoryPin& pin);

// The files whose change can change what submodule_git_folders finds or what
// the configuration of one of them says: each folder's index, HEAD and
// configuration files, and each submodule folder's .git.
std::vector<std::string> submodule_folder_files(const RepositoryPin& pin, const std::vector<SubmoduleGitFolder>& folders);

// Runs `git args...` as the repository of `git_dir` (its configuration, its
// HEAD, its work tree if given), with nothing of the repository that started the
// program inherited and no program of any configuration run: for reads of
// configuration and of the index. Empty when git did not answer.
std::optional<std::string> run_in_git_folder(const std::string& git_dir, const std::string& work_tree, const GitArgs& args);

}  // namespace quorvane::git
