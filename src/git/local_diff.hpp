#pragma once
// Diffs of the working tree and the index, and raw diffs between revisions,
// with the display options of every diff the page shows.
#include <string>

#include "git/commit_diff.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The staged (index against HEAD) or unstaged (working tree against the index)
// diff of one file; the path is checked first.
Result<SingleFileDiff> local_file_diff(const std::string& repo, const std::string& file_path, bool staged);

// The whole staged diff as git prints it.
Result<std::string> staged_diff_text(const std::string& repo);
// "unstaged", "staged", or anything else for every local change against HEAD
// (the staged diff while there is no commit yet).
Result<std::string> local_changes_diff_text(const std::string& repo, const std::string& scope);
// `from..to`; both revisions are checked first.
Result<std::string> range_diff_text(const std::string& repo, const std::string& from_ref, const std::string& to_ref);
// `base...branch`: the branch's changes since it left the base.
Result<std::string> branch_diff_text(const std::string& repo, const std::string& branch, const std::string& base);

}  // namespace quorvane::git
