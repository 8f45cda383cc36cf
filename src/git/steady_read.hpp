#pragma once
// A git read of working-tree files whose answer is kept only when the way to
// every file it shows stayed as it was while git read: git follows a folder of
// the working tree that was swapped for a link to somewhere else (and back)
// between its own look at the path and its read, so its answer could carry
// another folder's files. The folders on the way to the files the answer shows
// are watched while git runs (platform/way_watch.hpp); an answer showing a file
// whose way changed, or that was not watched, is read again with it watched,
// and after a few tries the read fails saying why.
//
//   std::string text;
//   auto kept = git::read_steadily(repo, changed_paths, [&]() -> git::Result<std::vector<std::string>> {
//       auto diff = run_git(repo, {"diff", ...});
//       if (!diff) return fail(diff.error());
//       text = std::move(diff.value());
//       return paths_shown_in(text);
//   });
#include <functional>
#include <string>
#include <vector>

#include "git/result.hpp"

namespace quorvane::git {

inline constexpr int steady_read_tries = 3;
inline constexpr const char* WORKING_TREE_MOVED =
    "The working tree changed while git read it (a folder on the way to a file was moved, removed or replaced); "
    "try again";

// `expected`: the paths (below the work tree, "/"-separated) the answer is
// likely to show, watched from the first try. `attempt` runs git once, keeps
// its answer and returns the paths the answer shows; its failure is the result.
Result<void> read_steadily(const std::string& repo, const std::vector<std::string>& expected,
                           const std::function<Result<std::vector<std::string>>()>& attempt);

// The paths before and after of every file in a diff's text.
std::vector<std::string> paths_in_diff(std::string_view diff_text);

// The paths of a NUL-separated listing (git's -z output).
std::vector<std::string> nul_separated_paths(std::string_view listing);

}  // namespace quorvane::git
