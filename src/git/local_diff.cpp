#include "git/local_diff.hpp"

#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/runner.hpp"

namespace quorvane::git {
namespace {

Result<std::string> raw_diff(const std::string& repo, const GitArgs& args) {
    GitArgs full = {args.front()};
    add_display_diff_options(full);
    full.insert(full.end(), args.begin() + 1, args.end());
    full.push_back("--");
    return run_git(repo, full);
}

}  // namespace

Result<SingleFileDiff> local_file_diff(const std::string& repo, const std::string& file_path, bool staged) {
    if (auto guarded = guard_repo_relative_path(file_path); !guarded) return fail(guarded.error());
    GitArgs command = staged ? GitArgs{"diff", "--cached"} : GitArgs{"diff"};
    auto diff = single_file_diff(repo, command, {}, file_path);
    // An unmerged file gives a combined diff of its stages; the user wants the
    // working file, conflict markers and all, against the commit being worked on.
    if (!staged && diff && diff->text.starts_with("diff --cc ")) return single_file_diff(repo, {"diff"}, {"HEAD"}, file_path);
    return diff;
}

Result<std::string> staged_diff_text(const std::string& repo) { return raw_diff(repo, {"diff", "--cached"}); }

Result<std::string> local_changes_diff_text(const std::string& repo, const std::string& scope) {
    if (scope == "unstaged") return raw_diff(repo, {"diff"});
    // With no commit yet there is no HEAD to compare with: the staged diff stands in.
    if (scope == "staged" || !run_git(repo, {"rev-parse", "--verify", "-q", "HEAD"}))
        return raw_diff(repo, {"diff", "--cached"});
    return raw_diff(repo, {"diff", "HEAD"});
}

Result<std::string> range_diff_text(const std::string& repo, const std::string& from_ref, const std::string& to_ref) {
    if (auto valid = validate_revision(from_ref); !valid) return fail(valid.error());
    if (auto valid = validate_revision(to_ref); !valid) return fail(valid.error());
    return raw_diff(repo, {"diff", from_ref + ".." + to_ref});
}

Result<std::string> branch_diff_text(const std::string& repo, const std::string& branch, const std::string& base) {
    if (auto valid = validate_revision(base); !valid) return fail(valid.error());
    if (auto valid = validate_revision(branch); !valid) return fail(valid.error());
    return raw_diff(repo, {"diff", base + "..." + branch});
}

}  // namespace quorvane::git
