#pragma once
// Whether a working-tree path is a submodule whose changes live inside it
// (edited or new files in its own working tree): git add and git restore in
// the parent reach none of them, and exit 0 all the same.
#include <string>
#include <string_view>

#include "git/result.hpp"

namespace quorvane::git {

struct SubmoduleChange {
    bool is_submodule = false;
    bool commit_changed = false;  // it has another commit checked out than the parent records
    bool inside_changed = false;  // edited or untracked files in its own working tree
};

Result<SubmoduleChange> submodule_change(const std::string& repo, const std::string& path);

enum class SubmodulesLeftBy { stage_all, discard_all };

// After a stage or discard of everything: the submodules it could not reach (their own
// changes, and for a discard their checked-out commit too), as the failure table's
// refusal saying the rest was done and naming them; empty when there are none.
Result<std::string> submodules_left_changed(const std::string& repo, SubmodulesLeftBy action);

// The refusal (failure table) for a stage or discard that cannot reach a submodule's own changes.
std::string changes_inside_submodule_message(const std::string& path);

}  // namespace quorvane::git
