#pragma once
// Submodules: the recursive list with each one's state, init and update.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/network.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct Submodule {
    std::string name;
    std::string path;
    std::string url;
    std::string status;  // "initialized", "uninitialized", "modified" or "conflict"
    std::optional<std::string> current_commit;
    std::optional<std::string> expected_commit;
    bool is_dirty = false;
};

// Empty without a .gitmodules file; every git failure is missing data, never an error.
std::vector<Submodule> list_submodules(const std::string& repo);
// Every submodule, or the one at `submodule_path` (checked as a repository path).
Status init_submodule(const std::string& repo, const std::optional<std::string>& submodule_path);
Status update_submodule(const std::string& repo, const std::optional<std::string>& submodule_path, bool init,
                        const NetworkControl& control = {});

// One line of "submodule status --recursive", before the working-tree check.
struct SubmoduleStatusLine {
    char state = ' ';
    std::string commit;
    std::string path;
};
std::vector<SubmoduleStatusLine> parse_submodule_status(std::string_view output);

struct SubmoduleConfig {
    std::string name;
    std::string url;
};
// "config --file .gitmodules --list": path -> name and URL.
std::map<std::string, SubmoduleConfig> parse_submodule_config(std::string_view output);
// Status, name and URL of one line; `is_dirty` is left false.
Submodule describe_submodule(const SubmoduleStatusLine& line, const std::map<std::string, SubmoduleConfig>& config);

}  // namespace quorvane::git
