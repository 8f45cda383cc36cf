#pragma once
// A line-based comparison of two texts (Myers' O((N+M)D) algorithm in linear
// space, giving a shortest edit script) and the full-file view built from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "git/records.hpp"

namespace quorvane::git {

struct ChangedLine {
    std::uint32_t line_no = 0;  // number in the new text; 0 for a removed line
    std::string content;  // without its "\n"
    std::string change_type;  // "unchanged", "added" or "removed"
};

struct FileWithChanges {
    std::string path;
    std::vector<ChangedLine> lines;
    std::uint32_t additions = 0;
    std::uint32_t deletions = 0;
};

// Line tokens that keep their terminator: a token ends after "\n", "\r\n", or a
// "\r" that no "\n" follows; a final piece without terminator is a token too.
std::vector<std::string_view> split_line_tokens(std::string_view text);

enum class EditKind { equal, remove, insert };
struct Edit {
    EditKind kind;
    std::size_t old_index;  // meaningful for equal and remove
    std::size_t new_index;  // meaningful for equal and insert
};

// A shortest edit script turning `old_tokens` into `new_tokens`, in order; in each
// changed region every removal comes before the insertions that replace it.
std::vector<Edit> diff_tokens(const std::vector<std::string_view>& old_tokens,
                              const std::vector<std::string_view>& new_tokens);

// The whole new text line by line against the old one: "\r\n" read as "\n" in
// both; one empty side makes every line of the other added (numbered) or removed.
FileWithChanges compare_texts(std::string path, std::string old_text, std::string new_text);

}  // namespace quorvane::git
