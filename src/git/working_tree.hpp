#pragma once
// Whole files of the working tree and the index: stage, unstage, discard,
// delete untracked files, add an ignore rule. Every path is checked as a
// repository path and reaches git as a literal path after "--".
#include <string>
#include <vector>

#include <optional>

#include "git/result.hpp"
#include "git/untracked_in_the_way.hpp"

namespace quorvane::git {

// Staging puts the working file's content in the index: a staged version whose
// lines are partly in no commit and not on disk is refused, touching nothing,
// unless `dropping` names the file, as the user agreed to drop those lines.
Status stage_path(const std::string& repo, const std::string& file_path,
                  const std::optional<std::vector<std::string>>& dropping = std::nullopt);
// Unstaging puts HEAD's version back in the index: a staged version that is
// neither HEAD's nor the working file's (the index alone holds it) is refused,
// touching nothing, unless it is in `dropping`, the files the user agreed to drop.
Status unstage_path(const std::string& repo, const std::string& file_path,
                    const std::optional<std::vector<std::string>>& dropping = std::nullopt);
// Restores the working-tree file from the index (staged changes are kept).
// Refused, touching nothing, when untracked files stand in the file's place.
Status discard_path(const std::string& repo, const std::string& file_path);
Status stage_everything(const std::string& repo, const std::optional<std::vector<std::string>>& dropping = std::nullopt);
Status unstage_everything(const std::string& repo, const std::optional<std::vector<std::string>>& dropping = std::nullopt);
// Every unstaged change, except the deleted files whose place untracked files
// took: those files and the deletions stay (discard_would_delete names them).
Status discard_everything(const std::string& repo);
// The untracked files a discard of the path (the whole tree when nullopt) keeps,
// because restoring would delete them, by the tracked path they block.
Result<std::vector<InTheWay>> discard_would_delete(const std::string& repo, const std::optional<std::string>& file_path);
// `git clean -f -d` of exactly these paths, in one run; nothing for an empty list.
// git skips some paths without failing (a repository nested in the working tree):
// a path still there afterwards fails the call, naming it and why it was left.
Status delete_untracked(const std::string& repo, const std::vector<std::string>& file_paths);
// Appends the pattern as one line of the repository's .gitignore unless a line
// equal to it is there; the file's other bytes and its mode are kept.
Status add_ignore_pattern(const std::string& repo, const std::string& pattern);

}  // namespace quorvane::git
