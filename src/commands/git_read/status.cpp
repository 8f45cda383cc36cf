#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/status.hpp"

namespace quorvane::commands {

git::WorkingDirStatus get_working_dir_status(std::string path) {
    require_repository(path);
    return take(git::working_dir_status(path));
}

}  // namespace quorvane::commands
