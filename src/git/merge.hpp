#pragma once
// Operations that may stop on conflicts (merge, rebase, cherry-pick, revert),
// their abort and continue steps, reset and the detached checkout of a commit.
// Each replies git's output (an abort: the work it kept, see
// work_kept_before_abort.hpp); a stop on conflicts fails with "CONFLICT: " and
// git's text. git never waits for an editor here: it takes the prepared message.
#include <cstdint>
#include <optional>
#include <string>

#include "git/result.hpp"
#include "git/untracked_in_the_way.hpp"
#include "git/work_kept_before_abort.hpp"

namespace quorvane::git {

Result<std::string> merge(const std::string& repo, const std::string& branch_name);
Result<std::optional<KeptWork>> abort_merge(const std::string& repo);
Result<std::string> rebase(const std::string& repo, const std::string& onto_branch);
Result<std::optional<KeptWork>> abort_rebase(const std::string& repo);
Result<std::string> continue_rebase(const std::string& repo);
// A git am session stopped on a patch.
Result<std::optional<KeptWork>> abort_am(const std::string& repo);
Result<std::string> continue_am(const std::string& repo);
// `mainline`: the parent to follow for a merge commit (-m N).
Result<std::string> cherry_pick(const std::string& repo, const std::string& commit_hash,
                                std::optional<std::uint32_t> mainline);
Result<std::optional<KeptWork>> abort_cherry_pick(const std::string& repo);
// A pick whose resolution left nothing to commit is skipped, as a rebase drops such a commit.
Result<std::string> continue_cherry_pick(const std::string& repo);
Result<std::string> revert(const std::string& repo, const std::string& commit_hash,
                           std::optional<std::uint32_t> mainline);
Result<std::optional<KeptWork>> abort_revert(const std::string& repo);
// `mode`: "soft", "mixed" or "hard"; anything else is refused before git runs.
// Returns the commit HEAD was on before, which an undo resets back to ("keep"
// undoes a hard reset: it writes that commit's files back but refuses over local changes).
Result<std::string> reset(const std::string& repo, const std::string& commit_hash, const std::string& mode);

// What a hard reset to the commit would write over and git keeps nowhere: the
// reset refuses while any of it stands there, and its dialog names it first.
Result<std::vector<InTheWay>> hard_reset_would_delete(const std::string& repo, const std::string& commit_hash);
Status checkout_commit(const std::string& repo, const std::string& commit_hash);

}  // namespace quorvane::git
