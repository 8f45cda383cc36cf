#pragma once
// The submodule entries (gitlinks, mode 160000) of a git index, read from the
// index file itself: after each write of a large index (Stage All of a hundred
// thousand files) a listing of every entry through git costs tens of
// milliseconds, and what the submodule checks need is the handful of gitlinks.
// Versions 2, 3 and 4 of the format are read, with SHA-1 or SHA-256 object
// names; a split or sparse index, or anything else not read here, gives nullopt
// and the caller asks git.
//
//   if (auto links = git::index_gitlinks(git_dir + "/index")) ...   // else git ls-files --stage
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::git {

// The gitlinks' paths in index order, each once (a conflicted one has several
// stages). A missing file is an empty index. Kept while the file is unchanged.
std::optional<std::vector<std::string>> index_gitlinks(const std::string& index_file);

// The same from the file's bytes.
std::optional<std::vector<std::string>> parse_index_gitlinks(std::string_view bytes);

}  // namespace quorvane::git
