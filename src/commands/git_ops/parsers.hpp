#pragma once
// Readers of git's listings for the working-tree, branch and remote commands.
// None of them fails: lines they cannot read are skipped.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "commands/git_ops/records.hpp"

namespace quorvane::commands::git_ops {

// The stash listing format: selector, commit, subject, committer date.
inline constexpr std::string_view stash_list_format = "--format=%gd|%H|%gs|%ci";
std::vector<StashEntry> parse_stash_list(std::string_view output);
// The "stash@{N}" selector of an entry.
std::string stash_selector(std::uint32_t index);

// "for-each-ref --format=%(refname) refs/heads refs/remotes" and the current branch.
std::vector<Branch> parse_branch_refs(std::string_view output, std::string_view current_branch);

// "for-each-ref --format=%(refname:short)%00%(upstream:short)%00%(upstream:track) refs/heads".
std::vector<BranchTracking> parse_branch_tracking(std::string_view output);
// Output of "rev-list --left-right --count A...B".
AheadBehind parse_left_right_count(std::string_view output);

inline constexpr std::string_view tag_list_format =
    "--format=%(refname:short)|%(objectname:short)|%(creatordate:iso)|%(subject)";
std::vector<Tag> parse_tag_list(std::string_view output);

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

}  // namespace quorvane::commands::git_ops
