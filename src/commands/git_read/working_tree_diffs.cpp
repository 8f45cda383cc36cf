#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "git/diff_options.hpp"

namespace quorvane::commands {
namespace {

// The staged (index against HEAD) or unstaged (working tree against the index) diff of one file.
git::SingleFileDiff local_file_diff(const std::string& path, const std::string& file_path, bool staged) {
    require_repository(path);
    require(git::guard_repo_relative_path(file_path));
    git::GitArgs command = staged ? git::GitArgs{"diff", "--cached"} : git::GitArgs{"diff"};
    return take(git::single_file_diff(path, command, {}, file_path));
}

std::string raw_diff(const std::string& path, git::GitArgs args) {
    git::GitArgs full = {args.front()};
    git::add_display_diff_options(full);
    full.insert(full.end(), args.begin() + 1, args.end());
    full.push_back("--");
    return take(git::run_git(path, full));
}

}  // namespace

git::DiffResult get_local_file_diff(std::string path, std::string file_path, bool staged) {
    return git::make_diff_result(local_file_diff(path, file_path, staged).files);
}

std::string get_file_patch(std::string path, std::string file_path, bool staged) {
    return local_file_diff(path, file_path, staged).text;
}

std::string get_staged_diff_raw(std::string path) {
    require_repository(path);
    return raw_diff(path, {"diff", "--cached"});
}

std::string get_local_changes_diff(std::string path, std::string scope) {
    require_repository(path);
    if (scope == "unstaged") return raw_diff(path, {"diff"});
    // With no commit yet there is no HEAD to compare with: the staged diff stands in.
    if (scope == "staged" || !git::run_git(path, {"rev-parse", "--verify", "-q", "HEAD"}))
        return raw_diff(path, {"diff", "--cached"});
    return raw_diff(path, {"diff", "HEAD"});
}

std::string get_diff_range(std::string path, std::string from_ref, std::string to_ref) {
    require_repository(path);
    require(git::validate_revision(from_ref));
    require(git::validate_revision(to_ref));
    return raw_diff(path, {"diff", from_ref + ".." + to_ref});
}

std::string get_branch_diff(std::string path, std::string branch, std::string base) {
    require_repository(path);
    require(git::validate_revision(base));
    require(git::validate_revision(branch));
    return raw_diff(path, {"diff", base + "..." + branch});
}

}  // namespace quorvane::commands
