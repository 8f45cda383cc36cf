#pragma once
// The path a file had before a rename between two revisions.
#include <optional>
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

// The old path of the rename (or copy) that made `path` between `old_revision` and
// `new_revision` (`git diff -M --name-status -z`), or none when `path` was not renamed.
// Without `new_revision` the working tree is the new side: a rename staged there (`git mv`)
// counts.
Result<std::optional<std::string>> rename_source_between(const std::string& repo, const std::string& old_revision,
                                                         const std::optional<std::string>& new_revision,
                                                         const std::string& path);

// The new path of the rename that moved `path` away between the two revisions (copies do not
// count: the copied file is still there), or none when `path` was not renamed.
Result<std::optional<std::string>> rename_target_between(const std::string& repo, const std::string& old_revision,
                                                         const std::optional<std::string>& new_revision,
                                                         const std::string& path);

}  // namespace quorvane::git
