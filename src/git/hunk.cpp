#include "git/hunk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/hunk_patch.hpp"
#include "git/hunk_side_reads.hpp"
#include "git/hunk_sides.hpp"
#include "git/repository_refusal.hpp"
#include "git/staged_lines.hpp"
#include "git/steady_read.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

// The diff is read as bytes, with the options of the diff the page shows (so
// the hunks are the ones the user saw) and with every setting that user
// configuration could otherwise change fixed, so that the patch is exactly
// what git apply reads.
GitArgs hunk_diff_args(bool staged, const std::string& file_path) {
    GitArgs args{"-c", "diff.suppressBlankEmpty=false", "diff"};
    if (staged) args.push_back("--cached");
    add_display_diff_options(args);
    args.push_back("--");
    args.push_back(file_path);
    return args;
}

GitArgs apply_args(HunkAction action) {
    switch (action) {
        case HunkAction::stage: return {"apply", "--cached", "--whitespace=nowarn", "-"};
        case HunkAction::unstage: return {"apply", "--cached", "-R", "--whitespace=nowarn", "-"};
        case HunkAction::discard: break;
    }
    return {"apply", "-R", "--whitespace=nowarn", "-"};
}

// The patch from the two sides of the file, while the hunk the user saw (its
// header and lines) stands there as shown.
std::optional<std::string> patch_without_diff(const std::string& repo, const std::string& file_path,
                                              const std::optional<std::string>& expected_header,
                                              const std::optional<std::vector<std::string>>& expected_lines, bool staged) {
    if (!expected_header || !expected_lines) return std::nullopt;
    auto sides = read_hunk_sides(repo, file_path, staged);
    if (!sides) return std::nullopt;
    return patch_from_sides(file_path, *expected_header, *expected_lines,
                            {sides->old_side, sides->new_side, sides->new_side_on_disk});
}

// The patch cut from git's diff of the file, which also words why a hunk that
// changed since it was shown is refused.
std::string patch_from_diff(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                            const std::optional<std::string>& expected_header,
                            const std::optional<std::vector<std::string>>& expected_lines, bool staged) {
    GitArgs diff_args = hunk_diff_args(staged, file_path);
    GitChild diff;
    auto read = [&]() -> Result<std::vector<std::string>> {
        diff = run_checked(repo, diff_args);
        if (!diff.accepted) return fail(failure_message(diff, diff_args));
        return paths_in_diff(diff.out);
    };
    // A hunk of the working tree is staged or discarded as git read it:
    // read steadily, never through a folder swapped for a link.
    if (staged) {
        auto once = read();
        if (!once) throw GitError(once.error());
    } else {
        check(read_steadily(repo, {file_path}, read));
    }
    auto index = static_cast<std::size_t>(std::min<std::uint64_t>(hunk_index, SIZE_MAX));
    HunkPatch patch = build_hunk_patch(diff.out, index, expected_header, expected_lines);
    if (!patch.error.empty()) throw GitError(patch.error);
    return std::move(patch.patch);
}

}  // namespace

Result<std::string> hunk_patch(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                               const std::optional<std::string>& expected_header, HunkAction action,
                               const std::optional<std::vector<std::string>>& expected_lines) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        const bool staged = action == HunkAction::unstage;
        std::optional<std::string> patch = patch_without_diff(repo, file_path, expected_header, expected_lines, staged);
        if (!patch) patch = patch_from_diff(repo, file_path, hunk_index, expected_header, expected_lines, staged);
        return std::move(*patch);
    });
}

Result<bool> hunk_drops_staged_lines(const std::string& repo, const std::string& file_path, HunkAction action,
                                     const std::string& patch) {
    if (action == HunkAction::discard) return false;
    auto dropped = staged_lines_dropped(
        repo, {{file_path, index_lines_replaced_by(patch, action == HunkAction::unstage)}});
    if (!dropped) return fail(dropped.error());
    return !dropped->empty();
}

Status apply_hunk(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                  const std::optional<std::string>& expected_header, HunkAction action,
                  const std::optional<std::vector<std::string>>& expected_lines,
                  const std::optional<std::vector<std::string>>& dropping) {
    return checked([&] {
        std::string patch = hunk_patch(repo, file_path, hunk_index, expected_header, action, expected_lines).value();
        if (hunk_drops_staged_lines(repo, file_path, action, patch).value())
            refuse_unconsented_drops({file_path}, dropping, RepositoryRefusal::hunk_drops_staged_lines);
        // Whitespace handling is fixed too: the hunk applies as it stands.
        GitArgs applying = apply_args(action);
        GitArgs args{"-c", "apply.ignoreWhitespace=no"};
        args.insert(args.end(), applying.begin(), applying.end());
        GitRunOptions options;
        options.stdin_data = std::move(patch);
        GitChild applied = run_checked(repo, args, options);
        if (applied.accepted) return;
        std::string err = decode_utf8_lossy(applied.err);
        if (auto trimmed = trim(err); !trimmed.empty()) throw GitError(std::string(trimmed));
        throw GitError(repository_refusal(RepositoryRefusal::git_command_failed, join_args(applying)));
    });
}

}  // namespace quorvane::git
