#include "git/hunk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "git/checked_run.hpp"
#include "git/checks.hpp"
#include "git/diff_options.hpp"
#include "git/hunk_patch.hpp"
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

}  // namespace

Status apply_hunk(const std::string& repo, const std::string& file_path, std::uint64_t hunk_index,
                  const std::optional<std::string>& expected_header, HunkAction action,
                  const std::optional<std::vector<std::string>>& expected_lines) {
    return checked([&] {
        check(guard_repo_relative_path(file_path));
        const bool staged = action == HunkAction::unstage;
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

        // Whitespace handling is fixed too: the hunk applies as it stands.
        GitArgs applying = apply_args(action);
        GitArgs args{"-c", "apply.ignoreWhitespace=no"};
        args.insert(args.end(), applying.begin(), applying.end());
        GitRunOptions options;
        options.stdin_data = std::move(patch.patch);
        GitChild applied = run_checked(repo, args, options);
        if (applied.accepted) return;
        std::string err = decode_utf8_lossy(applied.err);
        if (auto trimmed = trim(err); !trimmed.empty()) throw GitError(std::string(trimmed));
        throw GitError(fmt::format("git {} failed", join_args(applying)));
    });
}

}  // namespace quorvane::git
