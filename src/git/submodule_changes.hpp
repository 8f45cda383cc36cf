#pragma once
// Whether a working-tree path is a submodule whose changes live inside it
// (edited or new files in its own working tree): git add and git restore in
// the parent reach none of them, and exit 0 all the same.
#include <string>

#include "git/result.hpp"

namespace quorvane::git {

struct SubmoduleChange {
    bool is_submodule = false;
    bool commit_changed = false;  // it has another commit checked out than the parent records
    bool inside_changed = false;  // edited or untracked files in its own working tree
};

Result<SubmoduleChange> submodule_change(const std::string& repo, const std::string& path);

// The refusal for a stage or discard that cannot reach a submodule's own changes.
std::string changes_inside_submodule_message(const std::string& path);

}  // namespace quorvane::git
