#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"

namespace quorvane::commands {

git::RepoInfo open_repository(std::string path) {
    require_repository(path);
    return take(git::build_repo_info(path));
}

git::RepoInfo get_repo_info(std::string path) { return take(git::build_repo_info(path)); }

git::RepoState get_repo_state(std::string path) {
    require_repository(path);
    return git::repo_state(path);
}

}  // namespace quorvane::commands
