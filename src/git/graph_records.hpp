#pragma once
// The lines of a history walk (`git log` with the graph format), kept compact:
// commit ids as bytes, a parent that is the commit listed next (most of them,
// in graph order) as one bit, each author's name and address once for all their
// commits, dates of the strict ISO form in nine bytes, and the place of only
// every sixteenth record. Any line is given back as exactly the bytes git
// wrote; a line of another shape is kept as it came. The last line is kept as
// it came until the next arrives, since only then is it known which commit follows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::git {

class GraphRecords {
public:
    // One line of git's output, without its "\n".
    void append(std::string_view line);
    std::size_t size() const { return stored_ + (has_last_ ? 1 : 0); }
    // Lines [first, first + count) (clamped to the end), each followed by "\n".
    void write_lines(std::size_t first, std::size_t count, std::string& out) const;
    // The bytes held, the blocks' unused room included.
    std::size_t memory_bytes() const;

private:
    struct Place {
        std::uint32_t block;
        std::uint32_t offset;
    };
    // `next_id`: the id of the commit listed after this one (empty when none is known).
    bool append_compact(std::string_view line, std::string_view next_id, std::string& record);
    void store(const std::string& record);
    void write_line(std::string_view record, std::string_view next_id, std::string& out) const;
    // The record at `place`, and the place of the one after it.
    std::string_view record_at(Place& place) const;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::size_t> block_sizes_;
    std::vector<std::size_t> block_used_;
    std::vector<Place> index_;  // of records 0, 16, 32, ...
    std::size_t stored_ = 0;
    std::string last_;  // the newest line, as git wrote it
    bool has_last_ = false;
    std::size_t id_hex_length_ = 0;  // 40 (SHA-1) or 64 (SHA-256), from the first id seen
    std::unordered_map<std::string, std::uint32_t> author_ids_;
    std::vector<std::string_view> authors_;  // "name\0email", keys of author_ids_
    std::string scratch_;
};

}  // namespace quorvane::git
