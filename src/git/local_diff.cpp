#include "git/local_diff.hpp"

#include <optional>

#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/runner.hpp"
#include "git/steady_read.hpp"

namespace quorvane::git {
namespace {

Result<std::string> raw_diff(const std::string& repo, const GitArgs& args) {
    GitArgs full = {args.front()};
    add_display_diff_options(full);
    full.insert(full.end(), args.begin() + 1, args.end());
    full.push_back("--");
    return run_git(repo, full);
}

// A diff whose new side is the working tree, read steadily (git/steady_read.hpp);
// `listing` names the files whose working-tree side git will read.
Result<std::string> working_tree_diff(const std::string& repo, const GitArgs& args, const GitArgs& listing) {
    auto listed = run_git_bytes(repo, listing);
    if (!listed) return fail(listed.error());
    std::string text;
    auto kept = read_steadily(repo, nul_separated_paths(listed.value()), [&]() -> Result<std::vector<std::string>> {
        auto diff = raw_diff(repo, args);
        if (!diff) return fail(diff.error());
        text = std::move(diff.value());
        return paths_in_diff(text);
    });
    if (!kept) return fail(kept.error());
    return text;
}

}  // namespace

Result<SingleFileDiff> local_file_diff(const std::string& repo, const std::string& file_path, bool staged) {
    if (auto guarded = guard_repo_relative_path(file_path); !guarded) return fail(guarded.error());
    if (staged) return single_file_diff(repo, {"diff", "--cached"}, {}, file_path);
    std::optional<SingleFileDiff> diff;
    auto kept = read_steadily(repo, {file_path}, [&]() -> Result<std::vector<std::string>> {
        auto read = single_file_diff(repo, {"diff"}, {}, file_path);
        // An unmerged file gives a combined diff of its stages; the user wants the
        // working file, conflict markers and all, against the commit being worked on.
        if (read && read->text.starts_with("diff --cc ")) read = single_file_diff(repo, {"diff"}, {"HEAD"}, file_path);
        if (!read) return fail(read.error());
        diff = std::move(read.value());
        std::vector<std::string> shown;
        for (const auto& file : diff->files) {
            if (file.old_path) shown.push_back(*file.old_path);
            shown.push_back(file.path);
        }
        return shown;
    });
    if (!kept) return fail(kept.error());
    return std::move(*diff);
}

Result<std::string> staged_diff_text(const std::string& repo) { return raw_diff(repo, {"diff", "--cached"}); }

Result<std::string> local_changes_diff_text(const std::string& repo, const std::string& scope) {
    if (scope == "unstaged") return working_tree_diff(repo, {"diff"}, {"diff-files", "--name-only", "-z", "--"});
    // With no commit yet there is no HEAD to compare with: the staged diff stands in.
    if (scope == "staged" || !run_git(repo, {"rev-parse", "--verify", "-q", "HEAD"}))
        return raw_diff(repo, {"diff", "--cached"});
    return working_tree_diff(repo, {"diff", "HEAD"}, {"diff-index", "--name-only", "-z", "HEAD", "--"});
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
