#include "git/conflict_side.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/conflict_content.hpp"
#include "git/conflict_renames.hpp"
#include "git/repository_refusal.hpp"
#include "git/submodule_changes.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// Whether git can write the side's file: a Git LFS file's content must be here
// (or be fetched), or the checkout would delete the file and fail.
bool side_can_be_written(const std::string& repo, std::string_view stage, const std::string& file_path) {
    GitRunOptions options;
    options.on_stdout = [](std::string_view) {};
    options.on_stderr = [](std::string_view) {};
    return run_checked(repo, {"cat-file", "--filters", fmt::format(":{}:{}", stage, file_path)}, options).accepted;
}

// The records of `git update-index -z --index-info` that put the path's unmerged entries
// back: its resolved entry removed (mode 0), then each stage it had.
std::string unmerged_index_info(const std::string& file_path, const UnmergedEntry& entry) {
    std::string records = fmt::format("0 {}\t{}", std::string(40, '0'), file_path);
    records.push_back('\0');
    const std::pair<const std::optional<StageEntry>*, char> stages[] = {{&entry.base, '1'}, {&entry.ours, '2'}, {&entry.theirs, '3'}};
    for (const auto& [stage, number] : stages) {
        if (!*stage) continue;
        records += fmt::format("{} {} {}\t{}", (*stage)->mode, (*stage)->object, number, file_path);
        records.push_back('\0');
    }
    return records;
}

}  // namespace

Status take_conflict_side(const std::string& repo, const std::string& file_path, ConflictSide side) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        const auto entries = unmerged_entries(repo, file_path).value();
        auto found = entries.find(file_path);
        if (found == entries.end()) throw GitError(repository_refusal(RepositoryRefusal::not_in_conflict, file_path));
        const bool ours = side == ConflictSide::ours;
        const std::optional<StageEntry>& taken = ours ? found->second.ours : found->second.theirs;
        if (!taken) {
            run_ok(repo, {"rm", "-q", "--", file_path});
            return;
        }
        const std::string_view stage = ours ? "2" : "3";
        const bool gitlink = taken->mode == "160000";
        if (!gitlink && conflict_content(repo, file_path, found->second).value() == ConflictContent::lfs &&
            !side_can_be_written(repo, stage, file_path))
            throw GitError(repository_refusal(RepositoryRefusal::lfs_side_not_downloaded, decode_utf8_lossy(file_path)));
        // The index takes that side's entry as it stands, so what is committed is that
        // side's blob (for an LFS file its own pointer), never one cleaned again from the
        // file; the working file is then written from it.
        if (gitlink && submodule_change(repo, file_path).value().inside_changed)
            throw GitError(repository_refusal(RepositoryRefusal::submodule_side_held_by_changes, decode_utf8_lossy(file_path)));
        run_ok(repo, {"update-index", "--cacheinfo", fmt::format("{},{},{}", taken->mode, taken->object, file_path)});
        if (!gitlink) return void(run_ok(repo, {"checkout", "--", file_path}));
        // The submodule checks out the commit taken, so the parent's working tree agrees with it;
        // when it cannot (the commit is not in the submodule), the conflict is put back as it was.
        GitChild checkout = run_checked(repo, {"submodule", "update", "--no-fetch", "--checkout", "--", file_path});
        if (checkout.accepted) return;
        GitRunOptions stages;
        stages.stdin_data = unmerged_index_info(file_path, found->second);
        run_ok(repo, {"update-index", "-z", "--index-info"}, stages);
        throw GitError(failure_message(checkout, {"submodule", "update", "--no-fetch", "--checkout", "--", file_path}));
    });
}

std::optional<std::string> conflict_side_commit(const std::string& repo, ConflictSide side) {
    if (side == ConflictSide::ours) return "HEAD";
    // The operation's own record first (a rebase's stopped commit, a stash being applied).
    if (auto sides = operation_sides(repo)) return sides->theirs;
    for (const char* head : {"MERGE_HEAD", "CHERRY_PICK_HEAD", "REBASE_HEAD", "REVERT_HEAD^"}) {
        GitChild found = run_checked(repo, {"rev-parse", "--verify", "-q", std::string(head) + "^{commit}"});
        if (found.accepted) return std::string(trim(found.out));
    }
    return std::nullopt;
}

}  // namespace quorvane::git
