/*
 * Finds the conflicted paths that belong together because a side renamed a file, and settles such
 * a group as one. `operation_sides` names the three commits of the operation in progress,
 * `side_changes` lists what each side renamed or deleted since the base, and
 * `pair_conflict_renames` joins the two lists into groups that share no path.
 * `add_conflict_renames` uses the groups to fold a status into one row per group.
 * `settle_rename_conflict` works the groups out again from the repository before it takes a side
 * or stages the files.
 */
#include "git/conflict_renames.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/conflict_side.hpp"
#include "git/repository_refusal.hpp"
#include "git/stash_apply_record.hpp"
#include "git/text.hpp"
#include "git/unmerged_entries.hpp"
#include "platform/bounded_file.hpp"

namespace quorvane::git {
namespace {

using PathSet = std::set<std::string, std::less<>>;

std::optional<std::string> commit_of(const std::string& repo, const std::string& revision) {
    // `^{commit}` peels a tag to its commit, and `--verify -q` turns a missing revision into a
    // plain refusal, which becomes none.
    GitChild found = run_checked(repo, {"rev-parse", "--verify", "-q", revision + "^{commit}"});
    if (!found.accepted) return std::nullopt;
    return std::string(trim(found.out));
}

// The commit a rebase stopped at, where git wrote no REBASE_HEAD: the file the
// merge backend (stopped-sha) or the apply backend (original-commit) keeps.
std::optional<std::string> rebase_stopped_at(const std::string& repo) {
    for (const char* file : {"rebase-merge/stopped-sha", "rebase-apply/original-commit"}) {
        // `--git-path` finds the file in a linked worktree too, and the absolute form is needed
        // because the file is opened from this process's own directory.
        GitChild place = run_checked(repo, {"rev-parse", "--path-format=absolute", "--git-path", file});
        if (!place.accepted) continue;
        // 128 bytes are enough for an object id of 40 or 64 hex digits and its line end.
        auto read = platform::read_file_up_to(std::string(trim(place.out)), 128, false);
        if (!read.ok()) continue;
        if (auto commit = commit_of(repo, std::string(trim(read.bytes)))) return commit;
    }
    return std::nullopt;
}

std::optional<OperationSides> sides_from(const std::string& repo, const std::optional<std::string>& base,
                                         const std::optional<std::string>& theirs) {
    // One missing commit makes the whole answer none, which `rename_conflicts` turns into an empty
    // list and not into a failure.
    if (!base || !theirs) return std::nullopt;
    auto ours = commit_of(repo, "HEAD");
    if (!ours) return std::nullopt;
    return OperationSides{*base, *ours, *theirs};
}

// A root commit has no parent and gives none; a merge gives its first parent.
std::optional<std::string> parent_of(const std::string& repo, const std::optional<std::string>& commit) {
    return commit ? commit_of(repo, *commit + "^") : std::nullopt;
}

void add_rename_paths(const ConflictRename& rename, PathSet& paths) {
    paths.insert(rename.from);
    if (rename.ours) paths.insert(*rename.ours);
    if (rename.theirs) paths.insert(*rename.theirs);
}

// Where a side left the base's `from`: renamed, deleted, or where it was.
std::optional<std::string> side_path(const SideChanges& side, const std::string& from) {
    // If ours renamed a to b and theirs deleted a, this gives "b" for ours and none for theirs. A
    // side that lists neither change still has the file at a.
    if (auto renamed = side.renamed.find(from); renamed != side.renamed.end()) return renamed->second;
    if (side.deleted.count(from) != 0) return std::nullopt;
    return from;
}

std::string row_of(const std::vector<ConflictRename>& renames, const PathSet& conflicted) {
    using Side = std::optional<std::string> ConflictRename::*;
    // The name ours gave is tried in every rename before any name theirs gave, so with a renamed
    // to b by ours and to c by theirs, and all three conflicted, the row is b. The old name comes
    // last.
    for (Side side : {&ConflictRename::ours, &ConflictRename::theirs})
        for (const ConflictRename& rename : renames)
            if (const auto& path = rename.*side; path && conflicted.count(*path) != 0) return *path;
    for (const ConflictRename& rename : renames)
        if (conflicted.count(rename.from) != 0) return rename.from;
    // `renames` must not be empty. For the groups of `pair_conflict_renames` a loop above has
    // already returned, since each of them has a conflicted path.
    return renames.front().from;
}

bool exists_in_working_tree(const std::string& repo, const std::string& path) {
    std::error_code error;
    // Links are not followed, so a dangling link exists. A path that cannot be examined for
    // another reason than absence also counts as existing, which keeps it from being overwritten
    // as if it were free.
    return std::filesystem::symlink_status(std::filesystem::path(repo) / path, error).type() !=
           std::filesystem::file_type::not_found;
}

GitArgs with_paths(GitArgs args, const std::vector<std::string>& paths) {
    // The "--" keeps git from reading a path as an option or a revision.
    args.push_back("--");
    args.insert(args.end(), paths.begin(), paths.end());
    return args;
}

// The paths a listing command gives NUL-separated, their bytes as git wrote them.
PathSet listed_paths(const std::string& repo, const GitArgs& args, const PathSet& paths) {
    // `paths` must not be empty, or git would list without a limit; a group holds at least the old
    // name of its rename.
    const GitArgs run = with_paths(args, std::vector<std::string>(paths.begin(), paths.end()));
    GitChild listing = run_checked(repo, run);
    if (!listing.accepted) throw GitError(failure_message(listing, run));
    PathSet listed;
    for (std::string_view field : split_nul_fields(listing.out))
        if (!field.empty()) listed.emplace(field);
    return listed;
}

// Takes one side's version of every path of the group.
void take_side_of_group(const std::string& repo, const RenameConflict& group, ConflictSide side) {
    const auto commit = conflict_side_commit(repo, side);
    if (!commit) throw GitError(repository_refusal(RepositoryRefusal::conflict_side_without_commit));
    const PathSet present = listed_paths(repo, {"ls-tree", "-z", "--name-only", "--full-tree", *commit}, group.paths);
    const PathSet tracked = listed_paths(repo, {"ls-files", "-z"}, group.paths);
    std::vector<std::string> written;
    std::vector<std::string> removed;
    // Every path is sorted before git changes anything, so the refusal below leaves the index and
    // the files as they were. A path the side lacks is removed if tracked and left alone if not.
    for (const std::string& path : group.paths) {
        if (present.count(path) == 0) {
            if (tracked.count(path) != 0) removed.push_back(path);
            continue;
        }
        // A file git does not track is nowhere else: the side is not written over it.
        if (tracked.count(path) == 0 && exists_in_working_tree(repo, path))
            throw GitError(repository_refusal(RepositoryRefusal::rename_side_over_untracked, decode_utf8_lossy(path)));
        written.push_back(path);
    }
    // Removal comes first because a removed file a may stand where the side needs a directory for
    // a/b. `-f` is needed since `git rm` refuses files that differ from the index or HEAD.
    if (!removed.empty()) run_ok(repo, with_paths({"rm", "-q", "-f"}, removed));
    // Checking out from a commit writes both the index and the working file, which also replaces
    // the conflict stages of the path.
    if (!written.empty()) run_ok(repo, with_paths({"checkout", *commit}, written));
}

void stage_group_as_it_stands(const std::string& repo, const RenameConflict& group) {
    std::vector<std::string> standing;
    std::vector<std::string> gone;
    for (const std::string& path : group.paths) (exists_in_working_tree(repo, path) ? standing : gone).push_back(path);
    if (!standing.empty()) run_ok(repo, with_paths({"add", "-A"}, standing));
    // Only the index is touched, as these files are gone already. `--ignore-unmatch` lets through
    // a path the index does not know, such as a name that was never staged.
    if (!gone.empty()) run_ok(repo, with_paths({"rm", "-q", "--cached", "--ignore-unmatch"}, gone));
}

}  // namespace

std::optional<OperationSides> operation_sides(const std::string& repo) {
    if (auto merged = commit_of(repo, "MERGE_HEAD")) {
        // Without `--all` one base is printed even when the histories have several.
        GitChild base = run_checked(repo, {"merge-base", "HEAD", *merged});
        if (!base.accepted) return std::nullopt;
        return sides_from(repo, std::string(trim(base.out)), merged);
    }
    // A pick applies the step from the parent to the picked commit, so the parent is the base.
    if (auto picked = commit_of(repo, "CHERRY_PICK_HEAD")) return sides_from(repo, parent_of(repo, picked), picked);
    // A revert applies the same step backwards: the reverted commit is the base and its parent
    // takes the place of theirs.
    if (auto reverted = commit_of(repo, "REVERT_HEAD")) return sides_from(repo, reverted, parent_of(repo, reverted));
    auto rebased = commit_of(repo, "REBASE_HEAD");
    if (!rebased) rebased = rebase_stopped_at(repo);
    if (rebased) return sides_from(repo, parent_of(repo, rebased), rebased);
    // A stash is applied onto HEAD from the commit it was made on, its first parent.
    auto stash = stash_being_applied(repo);
    // With no stash either, both values are none and so is the result.
    return sides_from(repo, parent_of(repo, stash), stash);
}

SideChanges parse_side_changes(std::string_view name_status) {
    SideChanges changes;
    const auto fields = split_nul_fields(name_status);
    for (std::size_t i = 0; i < fields.size();) {
        const std::string_view status = fields[i];
        // A rename is three fields, such as "R100", old path, new path; a deletion is two, "D" and
        // the path. Copies are not kept, but their width must be right or the next record would be
        // read from the wrong field.
        const bool paired = !status.empty() && (status[0] == 'R' || status[0] == 'C');
        const std::size_t width = paired ? 3 : 2;
        // Stops at an empty status, as after the last NUL, and at a record cut short, before a
        // field past the end is read.
        if (status.empty() || i + width > fields.size()) break;
        if (status[0] == 'R') changes.renamed.emplace(std::string(fields[i + 1]), std::string(fields[i + 2]));
        if (status[0] == 'D') changes.deleted.emplace(fields[i + 1]);
        i += width;
    }
    return changes;
}

Result<SideChanges> side_changes(const std::string& repo, const std::string& base, const std::string& side) {
    return checked([&] {
        // `-M` asks for rename detection whatever the configuration says. Only renames and
        // deletions are listed; `side_path` takes a path found in neither to be where it was.
        GitChild listing = run_checked(repo, {"diff", "--no-ext-diff", "--no-color", "-M", "-z", "--name-status",
                                              "--diff-filter=RD", base, side, "--"});
        if (!listing.accepted) throw GitError(failure_message(listing, {"diff", "-M", base, side}));
        return parse_side_changes(listing.out);
    });
}

std::vector<RenameConflict> pair_conflict_renames(const PathSet& conflicted, const SideChanges& ours, const SideChanges& theirs) {
    PathSet froms;
    for (const auto* side : {&ours, &theirs})
        for (const auto& [from, to] : side->renamed) froms.insert(from);
    std::vector<RenameConflict> groups;
    for (const std::string& from : froms) {
        ConflictRename rename{from, side_path(ours, from), side_path(theirs, from)};
        PathSet paths;
        add_rename_paths(rename, paths);
        // A rename that touches no conflicted path was settled by git and needs no group.
        if (std::none_of(paths.begin(), paths.end(), [&](const std::string& p) { return conflicted.count(p) != 0; })) continue;
        RenameConflict joined{{}, {std::move(rename)}, std::move(paths)};
        // Groups that share a path are settled together: they become one.
        for (auto group = groups.begin(); group != groups.end();) {
            const bool shares = std::any_of(group->paths.begin(), group->paths.end(),
                                            [&](const std::string& p) { return joined.paths.count(p) != 0; });
            if (!shares) {
                ++group;
                continue;
            }
            joined.renames.insert(joined.renames.begin(), group->renames.begin(), group->renames.end());
            joined.paths.insert(group->paths.begin(), group->paths.end());
            group = groups.erase(group);
        }
        groups.push_back(std::move(joined));
    }
    for (RenameConflict& group : groups) {
        std::sort(group.renames.begin(), group.renames.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
        // The row is chosen only now, because joining can still add renames to a group.
        group.row = row_of(group.renames, conflicted);
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    return groups;
}

Result<std::vector<RenameConflict>> rename_conflicts(const std::string& repo, const PathSet& conflicted) {
    return checked([&] {
        if (conflicted.empty()) return std::vector<RenameConflict>{};
        const auto sides = operation_sides(repo);
        if (!sides) return std::vector<RenameConflict>{};
        return pair_conflict_renames(conflicted, side_changes(repo, sides->base, sides->ours).value(),
                                     side_changes(repo, sides->base, sides->theirs).value());
    });
}

void add_conflict_renames(const std::string& repo, WorkingDirStatus& status) {
    if (status.conflicted.empty()) return;
    PathSet conflicted;
    for (const FileStatus& file : status.conflicted) conflicted.emplace(file.path);
    auto groups = rename_conflicts(repo, conflicted);
    // A failure leaves the status as it was, with one row per path.
    if (!groups || groups.value().empty()) return;
    auto kept = std::make_shared<std::vector<std::vector<ConflictRename>>>();
    // `rows` points at elements of `kept`, so the space is reserved up front; a reallocation would
    // leave those pointers dangling.
    kept->reserve(groups.value().size());
    std::map<std::string, const std::vector<ConflictRename>*, std::less<>> rows;
    PathSet folded;
    for (RenameConflict& group : groups.value()) {
        kept->push_back(std::move(group.renames));
        rows.emplace(group.row, &kept->back());
        for (const std::string& path : group.paths)
            if (path != group.row) folded.insert(path);
    }
    auto fold = [&](std::vector<FileStatus>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const FileStatus& f) { return folded.count(f.path) != 0; }),
                   list.end());
    };
    fold(status.conflicted);
    // A path of the group can also be listed as staged, and would otherwise show as a change of
    // its own beside the row.
    fold(status.staged);
    for (FileStatus& file : status.conflicted)
        if (auto row = rows.find(file.path); row != rows.end()) file.renames = row->second;
    // The status takes ownership of the lists its rows point to. Moving the shared pointer does
    // not move the lists.
    status.rename_groups = std::move(kept);
}

Result<std::optional<RenameConflict>> rename_conflict_of(const std::string& repo, const std::string& file_path) {
    return checked([&] {
        PathSet conflicted;
        // All conflicts are read, not just `file_path`, because grouping depends on them and the
        // path asked for may be a member that is not in conflict itself.
        const auto entries = unmerged_entries(repo).value();
        for (const auto& [path, entry] : entries) conflicted.insert(path);
        auto groups = rename_conflicts(repo, conflicted).value();
        for (RenameConflict& group : groups)
            if (group.paths.count(file_path) != 0) return std::optional<RenameConflict>(std::move(group));
        return std::optional<RenameConflict>();
    });
}

Status settle_rename_conflict(const std::string& repo, const std::string& file_path, RenameSettlement settlement) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        // The group is worked out from the present state of the repository, so any of its paths
        // may be given, not only the row.
        const auto group = rename_conflict_of(repo, file_path).value();
        if (!group) throw GitError(repository_refusal(RepositoryRefusal::not_renamed_in_conflict, file_path));
        switch (settlement) {
            case RenameSettlement::ours: return take_side_of_group(repo, *group, ConflictSide::ours);
            case RenameSettlement::theirs: return take_side_of_group(repo, *group, ConflictSide::theirs);
            case RenameSettlement::both: return stage_group_as_it_stands(repo, *group);
        }
    });
}

}  // namespace quorvane::git
