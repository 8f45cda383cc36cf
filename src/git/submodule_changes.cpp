#include "git/submodule_changes.hpp"

#include <fmt/format.h>

#include "git/checked_run.hpp"
#include "git/text.hpp"

namespace quorvane::git {

Result<SubmoduleChange> submodule_change(const std::string& repo, const std::string& path) {
    return checked([&] {
        SubmoduleChange change;
        // "1 XY S<c><m><u> mH mI mW hH hI path" is a submodule: c its commit, m its tracked
        // and u its untracked changes. Only the path itself counts, not a folder holding one.
        const std::string listed = run_ok(repo, {"status", "--porcelain=v2", "-z", "--", path});
        for (auto record : split_nul_fields(listed)) {
            auto fields = split_at_most(record, ' ', 9);
            if (fields.size() < 9 || fields[0] != "1" || fields[8] != path) continue;
            std::string_view sub = fields[2];
            if (sub.size() != 4 || sub[0] != 'S') continue;
            change.is_submodule = true;
            change.commit_changed = change.commit_changed || sub[1] == 'C';
            change.inside_changed = change.inside_changed || sub[2] == 'M' || sub[3] == 'U';
        }
        return change;
    });
}

std::string changes_inside_submodule_message(const std::string& path) {
    return fmt::format("{} is a submodule, and its changes are inside it, where staging or discarding here does not "
                       "reach. Open the submodule to stage or discard them there.",
                       decode_utf8_lossy(path));
}

}  // namespace quorvane::git
