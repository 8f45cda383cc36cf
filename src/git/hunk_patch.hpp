#pragma once
// The pure half of single-hunk staging: cutting git's diff of one file into its
// header and hunks, checking a hunk against the header the user saw, and
// building the one-hunk patch. Everything works on bytes: file content is
// never decoded, so non-UTF-8 bytes and CR line ends reach git as they were.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/failure_table.hpp"

namespace quorvane::git {

// Views into the diff text. Every line ends at LF; a CR before the LF belongs
// to the line's content and is kept (a CRLF file's patch must carry its CRs).
// A last line without LF is still a line (the patch adds its LF).
struct SplitDiff {
    std::string_view header;               // every line before the first hunk line
    std::vector<std::string_view> hunks;   // an "@@" line and its body up to the next one
};
SplitDiff split_diff_hunks(std::string_view diff);

// The comparable form of a hunk header: trimmed, cut after the closing "@@",
// and a range without a count read as count 1 ("-5" as "-5,1").
std::string normalize_hunk_header(std::string_view header);

// Their texts are the failure table's, so the page says them in the user's language.
inline constexpr std::string_view no_changes_message = repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::hunk_no_changes)];
inline constexpr std::string_view hunk_gone_message = repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::hunk_gone)];
inline constexpr std::string_view hunk_changed_message = repository_refusal_templates[static_cast<std::size_t>(RepositoryRefusal::hunk_changed_on_disk)];

// The lines of a hunk as the page shows them: its marker (' ', '-' or '+') and
// the line's content without its line end, non-UTF-8 bytes read as U+FFFD;
// git's "\\ No newline" remarks are no lines.
std::vector<std::string> shown_hunk_lines(std::string_view hunk);

// The patch holding the file header and the chosen hunk, or the message that
// refuses the request (no hunks, index out of range, header or lines changed).
// With `expected_lines`, the hunk runs only while every line the user saw
// still stands: an edit made inside it since is refused.
struct HunkPatch {
    std::string patch;
    std::string error;  // empty when `patch` is good
};
HunkPatch build_hunk_patch(std::string_view diff, std::size_t hunk_index,
                           const std::optional<std::string>& expected_header,
                           const std::optional<std::vector<std::string>>& expected_lines = std::nullopt);

}  // namespace quorvane::git
