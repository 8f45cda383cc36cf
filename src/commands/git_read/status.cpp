/*
 * Builds the working-tree status in steps: the base status must succeed, then companion packages,
 * conflict renames and conflict contents are each handed that same object before it is returned.
 */
#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/companion_packages.hpp"
#include "git/conflict_content.hpp"
#include "git/conflict_renames.hpp"
#include "git/status.hpp"

namespace quorvane::commands {

git::WorkingDirStatus get_working_dir_status(std::string path) {
    require_repository(path);
    auto status = take(git::working_dir_status(path));
    git::add_companion_packages(path, status);
    git::add_conflict_renames(path, status);
    git::add_conflict_contents(path, status);
    return status;
}

}  // namespace quorvane::commands
