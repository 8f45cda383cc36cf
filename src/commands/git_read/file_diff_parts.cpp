#include <algorithm>
#include <memory>

#include "commands/command_checks.hpp"
#include "commands/git_read/git_read.hpp"
#include "commands/git_read/kept_diffs.hpp"

namespace quorvane::commands {
namespace {

// Lines in the first reply unless the page asks for fewer or more, and at most in any reply.
constexpr std::uint32_t default_head_lines = 5000;
constexpr std::uint32_t most_lines_per_reply = 50000;

std::uint64_t line_count(const git::FileDiff& diff) {
    std::uint64_t count = 0;
    for (const auto& hunk : diff.hunks) count += hunk.lines.size();
    return count;
}

}  // namespace

FileDiffHead get_file_diff_head(std::string path, std::string commit, std::string file_path,
                                std::optional<bool> is_merge, std::optional<std::uint32_t> line_limit) {
    auto whole = std::make_shared<git::FileDiff>(get_file_diff(std::move(path), std::move(commit), std::move(file_path), is_merge));
    const std::uint64_t limit = std::min(line_limit.value_or(default_head_lines), most_lines_per_reply);
    const std::uint64_t total = line_count(*whole);
    FileDiffHead head;
    if (total <= limit) {
        head.diff = std::move(*whole);
        return head;
    }
    head.diff = *whole;
    std::uint64_t left = limit;
    for (auto& hunk : head.diff.hunks) {
        const auto kept = std::min<std::uint64_t>(left, hunk.lines.size());
        hunk.lines.resize(kept);
        left -= kept;
    }
    head.rest_lines = total - limit;
    head.rest_token = keep_diff(std::move(whole));
    return head;
}

DiffLinesPart get_file_diff_lines(std::string token, std::uint64_t skip, std::uint32_t limit) {
    auto diff = kept_diff(token);
    if (!diff) throw CommandFailure("The diff is no longer at hand: select the file again to show it");
    DiffLinesPart part;
    std::uint64_t left = std::min(limit, most_lines_per_reply);
    std::uint64_t before = 0;  // lines of the hunks before this one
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
            skip = end;
        }
        before = end;
    }
    return part;
}

}  // namespace quorvane::commands
