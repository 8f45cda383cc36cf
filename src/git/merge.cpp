#include "git/merge.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/failure.hpp"
#include "git/repository.hpp"
#include "git/repository_refusal.hpp"
#include "git/staged_versions.hpp"
#include "git/text.hpp"
#include "git/untracked_in_the_way.hpp"
#include "git/work_kept_before_abort.hpp"

namespace quorvane::git {
namespace {

GitRunOptions without_editor() {
    GitRunOptions options;
    options.no_editor = true;
    return options;
}

// Runs an operation that may stop on conflicts; replies git's output, untrimmed.
std::string run_operation(const std::string& repo, const GitArgs& args, ConflictTexts conflicts = ConflictTexts::any) {
    GitChild result = run_checked(repo, args, without_editor());
    if (!result.accepted) throw GitError(conflict_reply(failure_message(result, args), result.other_stream(), conflicts));
    return result.text();
}

// An abort step: failures unchanged; the work it would throw away is kept first.
Result<std::optional<KeptWork>> run_abort(const std::string& repo, const GitArgs& args) {
    return checked([&] {
        auto kept = keep_work_before_abort(repo, args.front()).value();
        run_ok(repo, args, without_editor());
        return kept;
    });
}

Result<std::string> pick_like(const std::string& repo, GitArgs args, const std::string& commit_hash,
                              std::optional<std::uint32_t> mainline) {
    return checked([&] {
        check(validate_revision(commit_hash));
        if (mainline) {
            args.push_back("-m");
            args.push_back(std::to_string(*mainline));
        }
        args.push_back(commit_hash);
        return run_operation(repo, args);
    });
}

// The pick stopped, and its conflicts were resolved back to what HEAD has: nothing
// is left to commit, which `git cherry-pick --continue` refuses ("The previous
// cherry-pick is now empty"). A rebase drops such a commit and goes on; so does this.
bool pick_left_nothing(const std::string& repo) {
    if (!run_checked(repo, {"rev-parse", "-q", "--verify", "CHERRY_PICK_HEAD"}).accepted) return false;
    if (!trim(run_ok(repo, {"ls-files", "-u"})).empty()) return false;
    return run_checked(repo, {"diff-index", "--cached", "--quiet", "HEAD", "--"}).accepted;
}

// The state files of a merge, cherry-pick or revert that a rebase left behind are
// the rebase's own: ending them by themselves would reset the index under the
// rebase, which then goes on from the wrong content.
void refuse_inside_rebase(const std::string& repo) {
    if (rebase_in_progress(repo))
        throw GitError(repository_refusal(RepositoryRefusal::step_of_rebase));
}

Result<std::optional<KeptWork>> abort_outside_rebase(const std::string& repo, const GitArgs& args) {
    return checked([&] {
        refuse_inside_rebase(repo);
        return run_abort(repo, args).value();
    });
}

}  // namespace

Result<std::string> merge(const std::string& repo, const std::string& branch_name) {
    return checked([&] {
        check(validate_revision(branch_name));
        refuse_merging_over_in_the_way(repo, branch_name, RepositoryRefusal::merge_writes_over_kept);
        return run_operation(repo, {"merge", branch_name}, ConflictTexts::merge);
    });
}

Result<std::optional<KeptWork>> abort_merge(const std::string& repo) { return abort_outside_rebase(repo, {"merge", "--abort"}); }

Result<std::string> rebase(const std::string& repo, const std::string& onto_branch) {
    return checked([&] {
        check(validate_revision(onto_branch));
        // The rebase starts by checking out the branch it goes onto.
        refuse_writing_over_in_the_way(repo, onto_branch, RepositoryRefusal::rebase_writes_over_kept);
        return run_operation(repo, {"rebase", onto_branch}, ConflictTexts::rebase);
    });
}

Result<std::optional<KeptWork>> abort_rebase(const std::string& repo) { return run_abort(repo, {"rebase", "--abort"}); }

Result<std::string> continue_rebase(const std::string& repo) {
    return checked([&] { return run_operation(repo, {"rebase", "--continue"}); });
}

Result<std::optional<KeptWork>> abort_am(const std::string& repo) { return run_abort(repo, {"am", "--abort"}); }

Result<std::string> continue_am(const std::string& repo) {
    return checked([&] { return run_operation(repo, {"am", "--continue"}); });
}

Result<std::string> cherry_pick(const std::string& repo, const std::string& commit_hash,
                                std::optional<std::uint32_t> mainline) {
    return pick_like(repo, {"cherry-pick"}, commit_hash, mainline);
}

Result<std::optional<KeptWork>> abort_cherry_pick(const std::string& repo) { return abort_outside_rebase(repo, {"cherry-pick", "--abort"}); }

Result<std::string> continue_cherry_pick(const std::string& repo) {
    return checked([&] {
        refuse_inside_rebase(repo);
        if (pick_left_nothing(repo)) return run_operation(repo, {"cherry-pick", "--skip"});
        return run_operation(repo, {"cherry-pick", "--continue"});
    });
}

Result<std::string> revert(const std::string& repo, const std::string& commit_hash,
                           std::optional<std::uint32_t> mainline) {
    return pick_like(repo, {"revert", "--no-edit"}, commit_hash, mainline);
}

Result<std::optional<KeptWork>> abort_revert(const std::string& repo) { return abort_outside_rebase(repo, {"revert", "--abort"}); }

Result<std::string> reset(const std::string& repo, const std::string& commit_hash, const std::string& mode) {
    return checked([&] {
        check(validate_revision(commit_hash));
        if (mode != "soft" && mode != "mixed" && mode != "hard" && mode != "keep")
            throw GitError(repository_refusal(RepositoryRefusal::reset_mode_invalid, mode));
        std::string before(trim(run_ok(repo, {"rev-parse", "--verify", "HEAD^{commit}"})));
        if (mode == "hard") {
            // A hard reset writes the commit's files back and removes untracked
            // files that took a deleted file's place: those are refused, not lost.
            auto in_the_way = untracked_in_the_way(repo, commit_hash).value();
            if (!in_the_way.empty())
                throw GitError(repository_refusal(RepositoryRefusal::reset_deletes_kept, in_the_way_place(in_the_way)));
        }
        if (mode == "mixed")
            refuse_dropping_staged_versions(repo, commit_hash, std::nullopt, std::nullopt, RepositoryRefusal::reset_drops_staged_versions);
        // "--" ends the revision: a commit named like a file is never read as a path.
        run_ok(repo, {"reset", "--" + mode, commit_hash, "--"});
        return before;
    });
}

Result<std::vector<InTheWay>> hard_reset_would_delete(const std::string& repo, const std::string& commit_hash) {
    return checked([&] {
        check(validate_revision(commit_hash));
        return untracked_in_the_way(repo, commit_hash).value();
    });
}

Status checkout_commit(const std::string& repo, const std::string& commit_hash) {
    return checked([&] {
        check(validate_revision(commit_hash));
        run_ok(repo, {"checkout", commit_hash, "--"});
    });
}

}  // namespace quorvane::git
