#pragma once
// The tags that no branch, remote-tracking branch or HEAD reaches. Naming only
// those in place of `--tags` gives `git log` the same commits in the same order,
// while git no longer walks down to the oldest tag before it prints the first
// commit; with a commit-graph file that walk is most of the first page's time.
#include <optional>
#include <string>
#include <vector>

namespace quorvane::git {

// The objects of those tags (annotated ones by their tag object), in reference
// order. nullopt where the shorter form is not known to give the same history or
// would not be quicker: no commit-graph file, a shallow or grafted history,
// replaced objects, HEAD without a commit, a reference git cannot read, git
// warning about anything, or very many branches or such tags.
std::optional<std::vector<std::string>> tags_no_tip_reaches(const std::string& repo);

}  // namespace quorvane::git
