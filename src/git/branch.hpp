#pragma once
// Branches: list, checkout, create, rename, delete (locally and on a remote),
// and how each local branch tracks its upstream.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "git/field_table.hpp"
#include "git/network.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct Branch {
    std::string name;
    bool is_remote = false;
    bool is_current = false;
};

struct BranchTracking {
    std::string name;
    std::optional<std::string> upstream;
    std::uint32_t ahead = 0;
    std::uint32_t behind = 0;
    bool gone = false;
};

// The fields of the tracking listing: short name, upstream, "[ahead N, behind M]" or "[gone]".
extern const FieldTable<BranchTracking> branch_tracking_table;

// Local then remote-tracking branches (no "HEAD" pointers); the checked-out one is current.
Result<std::vector<Branch>> list_branches(const std::string& repo);
// The branch name checked out now ("" when HEAD is detached).
Result<std::string> current_branch(const std::string& repo);
// A local branch, or a remote-tracking one: its local branch when there is one,
// else a new local branch tracking it. Stops on conflicts with the "CONFLICT: " reply.
Status checkout_branch(const std::string& repo, const std::string& branch_name);
Result<Branch> create_branch(const std::string& repo, const std::string& branch_name,
                             const std::optional<std::string>& from_branch, bool checkout);
Status rename_branch(const std::string& repo, const std::string& old_name, const std::string& new_name);
// Refuses the checked-out branch; `force` deletes an unmerged branch too.
// Returns the commit the branch pointed at, which recreates it.
Result<std::string> delete_branch(const std::string& repo, const std::string& branch_name, bool force);
// Deletes refs/heads/<branch> on the remote, nothing else; returns the commit it held
// (empty when the remote did not list it), which restore_remote_branch pushes back.
Result<std::string> delete_remote_branch(const std::string& repo, const std::string& remote, const std::string& branch,
                                         const NetworkControl& control = {});
// Pushes `commit` to refs/heads/<branch> on the remote, refused when that branch exists there again.
Status restore_remote_branch(const std::string& repo, const std::string& remote, const std::string& branch,
                             const std::string& commit, const NetworkControl& control = {});
Result<std::vector<BranchTracking>> branch_tracking(const std::string& repo);

// A branch given to push, pull or a remote delete must name one ref: a leading
// "+" would force the update and a ":" would name another destination, so both
// are refused with the revision check's message (after the revision check itself).
Status check_plain_ref(const std::string& value);

// Readers of the listings, exposed for their tests.
std::vector<Branch> parse_branch_refs(std::string_view output, std::string_view current_branch);
// The tracking records of branch_tracking_table; a record without a name is skipped.
std::vector<BranchTracking> parse_branch_tracking(std::string_view output);

}  // namespace quorvane::git
