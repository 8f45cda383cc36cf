// Merge, rebase, cherry-pick and revert with conflict reporting; their abort
// and continue steps; reset and detached checkout.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/merge.hpp"
#include "git/merge_abort_loss.hpp"
#include "git/text.hpp"

#include <algorithm>

namespace quorvane::commands {

// Checks the repository before calling git::merge, as the other commands here do before their git
// call, and replies with the text that call yields.
std::string merge_branch(std::string path, std::string branch_name) {
    require_repository(path);
    return take(git::merge(path, branch_name));
}

// The names are replied in decoded form, and abort_merge compares this same form, so a caller can
// hand the list back unchanged.
std::vector<std::string> list_merge_abort_would_drop(std::string path) {
    require_repository(path);
    std::vector<std::string> paths = take(git::merge_abort_would_drop(path));
    for (auto& p : paths) p = git::decode_utf8_lossy(p);
    return paths;
}

// An absent `dropping` skips the comparison and goes straight to the abort, while an empty list
// still runs it and so permits no loss at all.
std::optional<git::KeptWork> abort_merge(std::string path, std::optional<std::vector<std::string>> dropping) {
    require_repository(path);
    // With `dropping` holding a.txt, finding a.txt and b.txt throws at b.txt, before
    // git::abort_merge has run. A listed path that is no longer found does not matter.
    if (dropping) {
        // Only the resolutions the user was told of are thrown away: one staged since stops the abort.
        for (const auto& found : list_merge_abort_would_drop(path))
            if (std::find(dropping->begin(), dropping->end(), found) == dropping->end())
                throw CommandFailure(std::string(git::merge_abort_new_resolution_message));
    }
    return take(git::abort_merge(path));
}

std::string rebase_branch(std::string path, std::string onto_branch) {
    require_repository(path);
    return take(git::rebase(path, onto_branch));
}

// The optional result is passed on as it comes, so a caller must handle an abort that has no kept
// work to name.
std::optional<git::KeptWork> abort_rebase(std::string path) {
    require_repository(path);
    return take(git::abort_rebase(path));
}

std::string continue_rebase(std::string path) {
    require_repository(path);
    return take(git::continue_rebase(path));
}

std::optional<git::KeptWork> abort_am(std::string path) {
    require_repository(path);
    return take(git::abort_am(path));
}

std::string continue_am(std::string path) {
    require_repository(path);
    return take(git::continue_am(path));
}

// `mainline` is handed on even when absent; no default parent is chosen here.
std::string cherry_pick(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline) {
    require_repository(path);
    return take(git::cherry_pick(path, commit_hash, mainline));
}

std::optional<git::KeptWork> abort_cherry_pick(std::string path) {
    require_repository(path);
    return take(git::abort_cherry_pick(path));
}

std::string continue_cherry_pick(std::string path) {
    require_repository(path);
    return take(git::continue_cherry_pick(path));
}

std::string revert_commit(std::string path, std::string commit_hash, std::optional<std::uint32_t> mainline) {
    require_repository(path);
    return take(git::revert(path, commit_hash, mainline));
}

std::optional<git::KeptWork> abort_revert(std::string path) {
    require_repository(path);
    return take(git::abort_revert(path));
}

// `mode` goes to git::reset as plain text and is not checked at this level.
std::string reset_to_commit(std::string path, std::string commit_hash, std::string mode) {
    require_repository(path);
    return take(git::reset(path, commit_hash, mode));
}

// Takes no mode, since the answer concerns a hard reset only; ask with the same commit that
// reset_to_commit will get.
std::vector<git::InTheWay> list_hard_reset_would_delete(std::string path, std::string commit_hash) {
    require_repository(path);
    return take(git::hard_reset_would_delete(path, commit_hash));
}

void checkout_commit(std::string path, std::string commit_hash) {
    require_repository(path);
    require(git::checkout_commit(path, commit_hash));
}

}  // namespace quorvane::commands
