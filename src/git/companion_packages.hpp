#pragma once
// An Unreal package keeps part of its data in companion files beside it (.uexp,
// .ubulk, .uptnl). A change to a companion alone is a change to the package: the
// changed-file lists name the package too, so its asset diff can be opened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/commit_diff.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

// The path without its extension when it names a companion file (".uexp",
// ".ubulk" or ".uptnl", any letter case), else none.
std::optional<std::string_view> companion_stem(std::string_view path);

// The package files ("<stem>.uasset", "<stem>.umap") that may own the listed
// companions and are not listed themselves, each once, in list order.
std::vector<std::string> unlisted_package_candidates(const std::vector<std::string_view>& listed);

// Adds a "M" entry (binary, no line counts) for every package whose companion the
// commit changed while the package itself is unchanged and exists at the commit.
Result<void> add_companion_packages(const std::string& repo, const std::string& commit, std::vector<CommitFile>& files);

// The same for the working tree: a package whose companion is staged, unstaged or
// untracked, that is listed nowhere and exists in the working tree, is added as
// "modified" to the staged list when only staged companions changed, else to the
// unstaged list.
void add_companion_packages(const std::string& root, WorkingDirStatus& status);

}  // namespace quorvane::git
