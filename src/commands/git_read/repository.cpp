#include "commands/git_read/checks.hpp"
#include "commands/git_read/git_read.hpp"

namespace quorvane::commands {

git::RepoInfo open_repository(std::string path) {
    git_read::require_repository(path);
    return git_read::take(git::build_repo_info(path));
}

git::RepoInfo get_repo_info(std::string path) { return git_read::take(git::build_repo_info(path)); }

git::RepoState get_repo_state(std::string path) {
    git_read::require_repository(path);
    return git::repo_state(path);
}

}  // namespace quorvane::commands
