/*
 * Cuts a long diff or file into a first reply and later parts. A head call computes the whole,
 * returns its first lines and, if lines remain, stores the whole under a token. The page then asks
 * for the rest with that token and a `skip` counted from the very first line, not from where the
 * head ended. Diffs and file lines have separate stores, so a token works only with the reader of
 * its own kind.
 */
#include <algorithm>
#include <memory>

#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "commands/git_read/kept_diffs.hpp"

namespace quorvane::commands {
namespace {

// Lines in the first reply unless the page asks for fewer or more, and at most in any reply.
constexpr std::uint32_t default_head_lines = 5000;
// Caps what the caller asks for, both in heads and in later parts: a request for 80000 lines gives
// at most 50000.
constexpr std::uint32_t most_lines_per_reply = 50000;

// Counts lines inside hunks only; headers are not counted, so `limit` and `skip` do not include
// them either.
std::uint64_t line_count(const git::FileDiff& diff) {
    std::uint64_t count = 0;
    for (const auto& hunk : diff.hunks) count += hunk.lines.size();
    return count;
}

// The diff's first `line_limit` lines with every hunk's header; the rest kept under a token.
FileDiffHead head_of(git::FileDiff whole_diff, std::optional<std::uint32_t> line_limit) {
    const std::uint64_t limit = std::min(line_limit.value_or(default_head_lines), most_lines_per_reply);
    const std::uint64_t total = line_count(whole_diff);
    FileDiffHead head;
    // A diff of exactly `limit` lines is still whole: no token is made and rest_lines stays 0.
    if (total <= limit) {
        head.diff = std::move(whole_diff);
        return head;
    }
    auto whole = std::make_shared<git::FileDiff>(std::move(whole_diff));
    // A real copy, since the cut below must not touch the kept diff: later reads count `skip` from
    // its first line.
    head.diff = *whole;
    std::uint64_t left = limit;
    // Hunks of 3, 4 and 5 lines with a limit of 5 keep 3, 2 and 0. The emptied hunk stays in the
    // list, so hunk indexes match those of the kept diff.
    for (auto& hunk : head.diff.hunks) {
        const auto kept = std::min<std::uint64_t>(left, hunk.lines.size());
        hunk.lines.resize(kept);
        left -= kept;
    }
    head.rest_lines = total - limit;
    head.rest_token = keep_diff(std::move(whole));
    return head;
}

}  // namespace

FileDiffHead get_file_diff_head(std::string path, std::string commit, std::string file_path,
                                std::optional<bool> is_merge, std::optional<std::uint32_t> line_limit) {
    return head_of(get_file_diff(std::move(path), std::move(commit), std::move(file_path), is_merge), line_limit);
}

LocalFileDiffHead get_local_file_diff_head(std::string path, std::string file_path, bool staged,
                                           std::optional<std::uint32_t> line_limit) {
    LocalFileDiffHead head;
    // The totals are made here from the uncut diff, and the cut below replaces only the file
    // entry, so they still describe the whole.
    head.diff = get_local_file_diff(std::move(path), std::move(file_path), staged);
    // One path gives one entry; should git ever give more, they come whole.
    if (head.diff.files.size() != 1) return head;
    auto cut = head_of(std::move(head.diff.files[0]), line_limit);
    head.diff.files[0] = std::move(cut.diff);
    head.rest_token = std::move(cut.rest_token);
    head.rest_lines = cut.rest_lines;
    return head;
}

DiffLinesPart get_file_diff_lines(std::string token, std::uint64_t skip, std::uint32_t limit) {
    // This shared pointer keeps the diff alive while it is read, even if the store lets go of it
    // meanwhile.
    auto diff = kept_diff(token);
    if (!diff) throw CommandFailure("The diff is no longer at hand: select the file again to show it");
    DiffLinesPart part;
    std::uint64_t left = std::min(limit, most_lines_per_reply);
    std::uint64_t before = 0;  // lines of the hunks before this one
    // Walks the hunks with a running line position. For hunks of 3, 4 and 5 lines, skip 5 and
    // limit 4 give the last 2 lines of hunk 1, then the first 2 of hunk 2. A skip past the end
    // gives an empty part, not a failure.
    for (std::uint32_t h = 0; h < diff->hunks.size() && left > 0; ++h) {
        const auto& lines = diff->hunks[h].lines;
        const std::uint64_t end = before + lines.size();
        if (skip < end) {
            const std::uint64_t from = skip > before ? skip - before : 0;
            const std::uint64_t count = std::min<std::uint64_t>(left, lines.size() - from);
            HunkLines piece{h, {}};
            piece.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(from),
                               lines.begin() + static_cast<std::ptrdiff_t>(from + count));
            part.hunks.push_back(std::move(piece));
            left -= count;
            // Moves on to the next hunk's first line; an empty hunk that follows then adds no
            // piece.
            skip = end;
        }
        before = end;
    }
    return part;
}

FileWithChangesHead get_file_with_changes_head(std::string path, std::string file_path, bool staged,
                                               std::optional<std::uint32_t> line_limit) {
    git::FileWithChanges whole = get_file_with_changes(std::move(path), std::move(file_path), staged);
    const std::uint64_t limit = std::min(line_limit.value_or(default_head_lines), most_lines_per_reply);
    FileWithChangesHead head;
    if (whole.lines.size() <= limit) {
        head.content = std::move(whole);
        return head;
    }
    // Moved, not copied: only the first `limit` lines are duplicated, for the reply.
    auto kept = std::make_shared<const git::FileWithChanges>(std::move(whole));
    head.content.path = kept->path;
    head.content.additions = kept->additions;
    head.content.deletions = kept->deletions;
    head.content.lines.assign(kept->lines.begin(), kept->lines.begin() + static_cast<std::ptrdiff_t>(limit));
    head.rest_lines = kept->lines.size() - limit;
    // Has to come last, as `kept` is null once moved from.
    head.rest_token = keep_file_lines(std::move(kept));
    return head;
}

std::vector<git::ChangedLine> get_file_with_changes_lines(std::string token, std::uint64_t skip, std::uint32_t limit) {
    auto content = kept_file_lines(token);
    if (!content) throw CommandFailure("The file is no longer at hand: select it again to show it");
    const auto& lines = content->lines;
    // Also protects the unsigned subtraction below, which would wrap if `skip` were past the end.
    if (skip >= lines.size()) return {};
    const std::uint64_t count = std::min<std::uint64_t>({limit, most_lines_per_reply, lines.size() - skip});
    const auto from = lines.begin() + static_cast<std::ptrdiff_t>(skip);
    return {from, from + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace quorvane::commands
