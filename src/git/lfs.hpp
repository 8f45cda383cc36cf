#pragma once
// Git LFS: whether it is installed and used, locks, tracking patterns and pull.
// Its commands keep glob pathspecs (track patterns) and run_git_alt's
// last-resort message ("git <args> failed").
#include <optional>
#include <string>
#include <vector>

#include "git/records.hpp"
#include "git/network.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct LfsStatus {
    bool installed = false;
    std::optional<std::string> version;
    bool repo_uses_lfs = false;
};

struct LfsLock {
    std::string id;
    std::string path;
    std::optional<std::string> owner;
    std::optional<std::string> locked_at;
    bool is_mine = false;
};

// Never fails: git or Git LFS missing is "not installed".
LfsStatus lfs_status(const std::string& repo);
// Whose locks are whose: the server's verified answer when it covers every
// lock, else the owner's name compared with user.name.
Result<std::vector<LfsLock>> lfs_locks(const std::string& repo, const NetworkControl& control = {});
Status lfs_lock(const std::string& repo, const std::string& file_path, const NetworkControl& control = {});
Status lfs_unlock(const std::string& repo, const std::string& file_path, bool force, const NetworkControl& control = {});
Result<std::vector<std::string>> lfs_track_patterns(const std::string& repo);
// One line of .gitattributes: a pattern that is empty, starts with "-" or holds
// a line break is refused ("Invalid track pattern").
Status lfs_track(const std::string& repo, const std::string& pattern);
Status lfs_untrack(const std::string& repo, const std::string& pattern);
Status lfs_pull(const std::string& repo, const NetworkControl& control = {});

}  // namespace quorvane::git
