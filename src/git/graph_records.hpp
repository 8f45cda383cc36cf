#pragma once
// The lines of a history walk (`git log` with the graph format), kept compact:
// commit ids as bytes, a parent that is the commit listed next (most of them,
// in graph order) as one bit, each author's name and address once for all their
// commits, dates of the strict ISO form in nine bytes, in blocks of which only
// the first record's number is kept (and, while a block is in memory, the place
// of every sixteenth of its records). Any line is given back as exactly the
// bytes git wrote; a line of another shape is kept as it came. The last line is
// kept as it came until the next arrives, since only then is it known which
// commit follows. What stays in memory is bounded (see Limits): a history of any
// length costs its resident blocks, not its commits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::platform {
class SpillFile;
}

namespace quorvane::git {

class GraphRecords {
public:
    // What the records may hold in memory, whatever the length of the history:
    // blocks beyond `resident_blocks` lie in a temporary file (platform/spill_file.hpp)
    // and are read back when a line in them is asked for; authors beyond
    // `author_bytes` are written out in each of their records.
    struct Limits {
        std::size_t block_size = 256 << 10;
        std::size_t resident_blocks = 8;  // at least 2: the block being filled and one read back
        std::size_t author_bytes = 2 << 20;
    };
    GraphRecords();
    explicit GraphRecords(Limits limits);
    ~GraphRecords();
    GraphRecords(const GraphRecords&) = delete;
    GraphRecords& operator=(const GraphRecords&) = delete;

    // One line of git's output, without its "\n".
    void append(std::string_view line);
    std::size_t size() const { return stored_ + (has_last_ ? 1 : 0); }
    // Lines [first, first + count) (clamped to the end), each followed by "\n".
    // false when a block could not be read back from its file: `out` is then not
    // to be used.
    bool write_lines(std::size_t first, std::size_t count, std::string& out);
    // The bytes held in memory, the blocks' unused room included.
    std::size_t memory_bytes() const;
    // The bytes of the records wherever they are held, in memory or in the file.
    std::size_t stored_bytes() const;
    struct BlockCount {
        std::size_t all = 0;
        std::size_t in_memory = 0;
    };
    BlockCount block_count() const { return {blocks_.size(), resident_.size()}; }

private:
    struct Block {
        std::unique_ptr<char[]> data;  // null while the block is only in the file
        std::size_t capacity = 0;
        std::size_t used = 0;
        std::size_t first_record = 0;
        std::uint64_t file_offset = 0;
        bool in_file = false;
        std::uint64_t last_use = 0;
        // Where every sixteenth record of the block begins, while it is in memory.
        std::vector<std::uint32_t> marks;
    };
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    // `next_id`: the id of the commit listed after this one (empty when none is known).
    bool append_compact(std::string_view line, std::string_view next_id, std::string& record);
    void put_author(std::string_view name, std::string_view email, std::string& record);
    // The author table's bytes, with `more` bytes of one author added when not 0.
    std::size_t author_table_bytes(std::size_t more) const;
    void store(const std::string& record);
    void write_line(std::string_view record, std::string_view next_id, std::string& out) const;
    // The place of record `index`, its block in memory.
    bool find(std::size_t index, Place& place);
    // The record at `place` (its block brought into memory), and the place of the one after it.
    bool next_record(Place& place, std::string_view& record);
    bool make_resident(std::size_t block);
    void mark_records(Block& block) const;
    // Puts blocks out of memory (into the file) until at most the limit are in it.
    void spill_over_limit(std::size_t keep);

    Limits limits_;
    std::vector<Block> blocks_;
    std::vector<std::size_t> resident_;  // indexes of the blocks in memory
    std::unique_ptr<platform::SpillFile> file_;
    bool file_unusable_ = false;  // none could be made or written: every block stays in memory
    std::uint64_t use_clock_ = 0;
    std::size_t stored_ = 0;
    std::string last_;  // the newest line, as git wrote it
    bool has_last_ = false;
    std::size_t id_hex_length_ = 0;  // 40 (SHA-1) or 64 (SHA-256), from the first id seen
    std::unordered_map<std::string, std::uint32_t> author_ids_;
    std::vector<std::string_view> authors_;  // "name\0email", keys of author_ids_
    std::size_t author_bytes_ = 0;
    std::string scratch_;
    std::string body_, next_body_;  // copies of records while lines are written
};

}  // namespace quorvane::git
