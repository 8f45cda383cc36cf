// Single hunks: the file's current diff is cut into hunks, the chosen one is
// checked against what the user saw and applied alone with git apply.
#include <fmt/format.h>

#include "commands/command_failure.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/git_run.hpp"
#include "commands/git_ops/hunk_patch.hpp"
#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/text.hpp"

namespace quorvane::commands {
namespace {

enum class DiffSide { unstaged, staged };

// The diff is read as bytes, with the options of the diff the page shows (so
// the hunks are the ones the user saw) and with every setting that user
// configuration could otherwise change fixed, so that the patch is exactly
// what git apply reads.
git::GitArgs hunk_diff_args(DiffSide side, const std::string& file_path) {
    git::GitArgs args{"-c", "diff.suppressBlankEmpty=false", "diff"};
    if (side == DiffSide::staged) args.push_back("--cached");
    git::add_display_diff_options(args);
    args.push_back("--");
    args.push_back(file_path);
    return args;
}

void apply_hunk(const std::string& path, const std::string& file_path, std::uint64_t hunk_index,
                const std::optional<std::string>& expected_header, DiffSide side, const git::GitArgs& apply_args) {
    require_repository(path);
    require(git::guard_repo_relative_path(file_path));
    git_ops::GitRun diff = git_ops::run(path, hunk_diff_args(side, file_path));
    if (!diff.ok()) throw CommandFailure(diff.message());
    auto index = static_cast<std::size_t>(std::min<std::uint64_t>(hunk_index, SIZE_MAX));
    git_ops::HunkPatch patch = git_ops::build_hunk_patch(diff.out, index, expected_header);
    if (!patch.error.empty()) throw CommandFailure(patch.error);

    // Whitespace handling is fixed too: the hunk applies as it stands.
    git::GitArgs args{"-c", "apply.ignoreWhitespace=no"};
    args.insert(args.end(), apply_args.begin(), apply_args.end());
    git_ops::RunOptions options;
    options.stdin_data = std::move(patch.patch);
    git_ops::GitRun applied = git_ops::run(path, args, options);
    if (applied.ok()) return;
    std::string err = git::decode_utf8_lossy(applied.err);
    if (auto trimmed = git::trim(err); !trimmed.empty()) throw CommandFailure(std::string(trimmed));
    throw CommandFailure(fmt::format("git {} failed", git::join_args(apply_args)));
}

}  // namespace

void stage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                std::optional<std::string> expected_header) {
    apply_hunk(path, file_path, hunk_index, expected_header, DiffSide::unstaged,
               {"apply", "--cached", "--whitespace=nowarn", "-"});
}

void unstage_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header) {
    apply_hunk(path, file_path, hunk_index, expected_header, DiffSide::staged,
               {"apply", "--cached", "-R", "--whitespace=nowarn", "-"});
}

void discard_hunk(std::string path, std::string file_path, std::uint64_t hunk_index,
                  std::optional<std::string> expected_header) {
    apply_hunk(path, file_path, hunk_index, expected_header, DiffSide::unstaged,
               {"apply", "-R", "--whitespace=nowarn", "-"});
}

}  // namespace quorvane::commands
