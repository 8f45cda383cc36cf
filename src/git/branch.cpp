/*
 * Lists, switches, creates, renames and deletes branches by running git and reading what it
 * prints. The operations that run git do their work inside `checked`, validating names before they
 * reach a command line. Listings ask for-each-ref for the fields of a table, and the same table
 * parses the answer, so format and parser cannot drift apart. The two deletions return the commit
 * the branch held, and restore_remote_branch takes such a commit to put a remote branch back.
 */
#include "git/branch.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/failure.hpp"
#include "git/network.hpp"
#include "git/repository_refusal.hpp"
#include "git/untracked_in_the_way.hpp"

namespace quorvane::git {
namespace {

// Reads git's tracking note: "[ahead 2, behind 1]" sets 2 and 1, "[gone]" sets only the flag, and
// an empty note leaves the counts alone. A count that does not parse becomes 0.
void set_track(BranchTracking& entry, std::string_view track) {
    entry.gone = track.find("gone") != std::string_view::npos;
    while (!track.empty() && (track.front() == '[' || track.front() == ']')) track.remove_prefix(1);
    while (!track.empty() && (track.back() == '[' || track.back() == ']')) track.remove_suffix(1);
    std::size_t pos = 0;
    while (pos <= track.size()) {
        std::size_t comma = track.find(", ", pos);
        std::string_view piece = track.substr(pos, comma == track.npos ? track.npos : comma - pos);
        if (piece.starts_with("ahead "))
            entry.ahead = parse_u32(trim(piece.substr(6))).value_or(0);
        else if (piece.starts_with("behind "))
            entry.behind = parse_u32(trim(piece.substr(7))).value_or(0);
        if (comma == track.npos) break;
        pos = comma + 2;
    }
}

constexpr LogField<BranchTracking> tracking_fields[] = {
    {"%(refname:short)", [](BranchTracking& e, std::string_view v) { e.name = std::string(v); }},
    {"%(upstream:short)",
     [](BranchTracking& e, std::string_view v) {
         // Left unset when blank, so a branch without an upstream differs from one with an empty
         // name.
         if (!v.empty()) e.upstream = std::string(v);
     }},
    {"%(upstream:track)", set_track},
};

// Full names are asked for because short ones are ambiguous: a local branch called "origin/x"
// would look like the remote one.
constexpr LogField<std::string> branch_ref_fields[] = {
    {"%(refname)", [](std::string& name, std::string_view v) { name = std::string(v); }}};
const FieldTable<std::string> branch_ref_table{branch_ref_fields, FormatSyntax::ref};

// A new branch name, trimmed and checked; refused when a branch of that name exists.
std::string new_branch_name(const std::string& repo, const std::string& raw) {
    std::string name(trim(raw));
    if (is_reserved_ref_name(name)) throw GitError(repository_refusal(RepositoryRefusal::branch_name_invalid, name));
    check(validate_branch_name(repo, name));
    return name;
}

// Expects the trimmed name from new_branch_name. Looking under refs/heads/ means a tag or remote
// branch of the same name does not count as existing.
void refuse_existing(const std::string& repo, const std::string& name) {
    if (ref_exists(repo, "refs/heads/" + name)) throw GitError(repository_refusal(RepositoryRefusal::branch_exists, name));
}

// Empty when HEAD is detached, as git then prints nothing.
std::string current(const std::string& repo) { return std::string(trim(run_ok(repo, {"branch", "--show-current"}))); }

}  // namespace

const FieldTable<BranchTracking> branch_tracking_table{tracking_fields, FormatSyntax::ref, Rest::dropped, 1};

std::vector<Branch> parse_branch_refs(std::string_view output, std::string_view current_branch) {
    std::vector<Branch> branches;
    for (const std::string& raw : branch_ref_table.parse(output)) {
        std::string_view line = trim(raw);
        Branch branch;
        if (line.starts_with("refs/heads/")) {
            // 11 and 13 are the lengths of the two prefixes: "refs/remotes/origin/main" becomes
            // "origin/main" and is marked remote.
            branch.name = std::string(line.substr(11));
        } else if (line.starts_with("refs/remotes/")) {
            branch.name = std::string(line.substr(13));
            branch.is_remote = true;
        } else {
            continue;
        }
        // A remote's HEAD only points at its default branch, which is listed under its own name as
        // well.
        if (branch.name == "HEAD" || std::string_view(branch.name).ends_with("/HEAD")) continue;
        // A remote branch is never current, and with a detached HEAD the empty current name
        // matches no branch.
        branch.is_current = !branch.is_remote && branch.name == current_branch;
        branches.push_back(std::move(branch));
    }
    return branches;
}

std::vector<BranchTracking> parse_branch_tracking(std::string_view output) {
    std::vector<BranchTracking> entries = branch_tracking_table.parse(output);
    std::erase_if(entries, [](const BranchTracking& e) { return e.name.empty(); });
    return entries;
}

// For names that end up in a push refspec, where a leading "+" forces the update and ":" separates
// source from destination. The revision check has to come first, as front() needs a value that is
// not empty.
Status check_plain_ref(const std::string& value) {
    if (auto valid = validate_revision(value); !valid) return valid;
    if (value.front() == '+' || value.find(':') != std::string::npos)
        return fail(repository_refusal(RepositoryRefusal::revision_invalid, escape_revision_text(value)));
    return {};
}

Result<std::string> current_branch(const std::string& repo) {
    return checked([&] { return current(repo); });
}

Result<std::vector<Branch>> list_branches(const std::string& repo) {
    return checked([&] {
        std::string now = current(repo);
        return parse_branch_refs(
            run_ok(repo, {"for-each-ref", branch_ref_table.format_argument(), "refs/heads", "refs/remotes"}), now);
    });
}

Status checkout_branch(const std::string& repo, const std::string& branch_name) {
    return checked([&] {
        check(validate_revision(branch_name));
        // Every checkout ends with "--": a name that is no ref must never fall back
        // to restoring a file of that name (which would discard its changes).
        GitArgs args{"checkout", branch_name, "--"};
        // A local branch, tag or commit is checked out as named. Otherwise "origin/feature/x" is
        // split at its first slash: if "feature/x" exists locally, that is checked out, and if
        // not, --track creates it with the remote branch as its upstream.
        if (!ref_exists(repo, "refs/heads/" + branch_name)) {
            auto slash = branch_name.find('/');
            if (slash != std::string::npos && ref_exists(repo, "refs/remotes/" + branch_name)) {
                std::string local = branch_name.substr(slash + 1);
                if (ref_exists(repo, "refs/heads/" + local))
                    args = {"checkout", local, "--"};
                else
                    args = {"checkout", "--track", branch_name, "--"};
            }
        }
        // Must look at the revision git will really check out, which sits one place further along
        // when --track is used, and must run before the checkout changes files.
        refuse_writing_over_in_the_way(repo, args[1] == "--track" ? args[2] : args[1], RepositoryRefusal::checkout_writes_over_kept);
        // A refusal is handled here instead of through run_ok, so that the reply can carry git's
        // other output stream along with the message.
        GitChild result = run_checked(repo, args);
        if (!result.accepted) throw GitError(conflict_reply(failure_message(result, args), result.other_stream()));
    });
}

Result<Branch> create_branch(const std::string& repo, const std::string& branch_name,
                             const std::optional<std::string>& from_branch, bool checkout) {
    return checked([&] {
        std::string name = new_branch_name(repo, branch_name);
        if (from_branch) check(validate_revision(*from_branch));
        refuse_existing(repo, name);
        // Only a checkout from another starting point can change files; a new branch on the
        // current commit leaves the working tree as it is.
        if (checkout && from_branch) refuse_writing_over_in_the_way(repo, *from_branch, RepositoryRefusal::checkout_writes_over_kept);
        GitArgs args = checkout ? GitArgs{"checkout", "-b", name} : GitArgs{"branch", name};
        if (from_branch) args.push_back(*from_branch);
        // Added last, after the optional starting point: "checkout -b x main --". The plain
        // "branch" form takes no such ending here.
        if (checkout) args.push_back("--");
        run_ok(repo, args);
        return Branch{name, false, checkout};
    });
}

Status rename_branch(const std::string& repo, const std::string& old_name, const std::string& new_name) {
    return checked([&] {
        check(validate_revision(old_name));
        std::string name = new_branch_name(repo, new_name);
        // Renaming a branch to its own name is refused here as well, since that name exists.
        refuse_existing(repo, name);
        run_ok(repo, {"branch", "-m", old_name, name});
    });
}

Result<std::string> delete_branch(const std::string& repo, const std::string& branch_name, bool force) {
    return checked([&] {
        check(validate_revision(branch_name));
        if (branch_name == current(repo)) throw GitError(repository_refusal(RepositoryRefusal::branch_checked_out_not_deleted));
        // What git prints afterwards ("Deleted branch x (was e5a9d03)"), read before it is gone.
        GitChild tip = run_checked(repo, {"rev-parse", "--verify", "-q", "refs/heads/" + branch_name});
        // -d lets git refuse a branch whose commits are not merged, while -D drops it regardless.
        // The id read above is what allows the branch to be made again.
        run_ok(repo, {"branch", force ? "-D" : "-d", branch_name});
        return std::string(trim(tip.text()));
    });
}

Result<std::string> delete_remote_branch(const std::string& repo, const std::string& remote, const std::string& branch,
                                         const NetworkControl& control) {
    return checked([&] {
        check(validate_revision(remote));
        check(check_plain_ref(branch));
        // The full ref name deletes that branch and nothing else (never a remote tag of the same name).
        const std::string ref = "refs/heads/" + branch;
        // The commit it held, for Undo: the remote's own answer, and the lease makes sure that
        // is the commit deleted (a branch moved meanwhile is refused, not lost unseen).
        std::string listed = run_network_ok(repo, {"ls-remote", remote, ref}, control);
        // ls-remote prints the id, a tab and the ref, so the text before the first tab is the
        // commit. No answer gives an empty tip.
        std::string tip = listed.substr(0, listed.find_first_of("\t "));
        GitArgs args{"push", "--progress", remote};
        // Without a valid id there is nothing to hold the remote to, so the push goes without a
        // lease and the outcome is left to git.
        if (validate_object_id(tip)) args.push_back("--force-with-lease=" + ref + ":" + tip);
        args.insert(args.end(), {"--delete", ref});
        run_network_ok(repo, args, control);
        return tip;
    });
}

Status restore_remote_branch(const std::string& repo, const std::string& remote, const std::string& branch,
                             const std::string& commit, const NetworkControl& control) {
    return checked([&] {
        check(validate_revision(remote));
        check(check_plain_ref(branch));
        check(validate_object_id(commit));
        const std::string ref = "refs/heads/" + branch;
        // The empty expected value: only while no branch of that name was pushed there meanwhile.
        run_network_ok(repo, {"push", "--progress", remote, "--force-with-lease=" + ref + ":", commit + ":" + ref}, control);
    });
}

// Covers local branches only, since those are the ones that have an upstream.
Result<std::vector<BranchTracking>> branch_tracking(const std::string& repo) {
    return checked([&] {
        return parse_branch_tracking(
            run_ok(repo, {"for-each-ref", branch_tracking_table.format_argument(), "refs/heads"}));
    });
}

}  // namespace quorvane::git
