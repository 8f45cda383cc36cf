#pragma once
// A stash applied with conflicts leaves git no record of its commits (there is no
// MERGE_HEAD): the conflicts' base, ours and theirs would be unknown, and a file
// one side renamed would read as unrelated paths. Before it applies a stash the
// program writes down which stash and onto which HEAD, in the repository's git
// folder, so that the sides are known while those conflicts last, after a
// restart too.
#include <optional>
#include <string>

namespace quorvane::git {

// Writes the record (the stash commit and HEAD); best effort: an apply is never stopped by it.
void record_stash_apply(const std::string& repo, const std::string& stash_commit, const std::string& head);

// Removes the record; nothing when there is none.
void forget_stash_apply(const std::string& repo);

// The stash commit whose apply stopped on the conflicts the index holds: while
// HEAD is still the commit it was applied onto and a path is still unmerged.
std::optional<std::string> stash_being_applied(const std::string& repo);

}  // namespace quorvane::git
