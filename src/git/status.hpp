#pragma once
// The working-tree status from `git status --porcelain -z -uall`.
#include <string>
#include <string_view>

#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// Runs `status --porcelain -z -uall` and sorts its entries into the three lists.
Result<WorkingDirStatus> working_dir_status(const std::string& repo);

// The same for one file alone (its path taken literally): the entries it has in the lists.
Result<WorkingDirStatus> file_status(const std::string& repo, const std::string& file_path);

// Reads the NUL-separated short status: "XY path\0", and for a rename or copy
// "XY new\0old\0" (only the new path is kept). X gives the staged entry (A added,
// C copied, D deleted, R renamed, anything else modified), Y the unstaged one
// (D deleted, anything else modified); a space or "?" gives none; "??" is untracked.
// An unmerged entry (UU, AA, DD, AU, UA, DU, UD) goes to `conflicted` alone, with
// "deleted" when a side deleted it, "added" when a side added it, else "modified".
// The entries' paths point into the status's own copy of the output (the rvalue
// overload takes the output over).
WorkingDirStatus parse_status_z(std::string_view output);
WorkingDirStatus parse_status_z(std::string&& output);

}  // namespace quorvane::git
