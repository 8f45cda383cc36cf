/*
 * Packs the lines of a history walk into length-prefixed records inside blocks and rebuilds them
 * on request. A line waits in last_ until its successor arrives, because its record may refer to
 * the successor's id; append then encodes it, or keeps it raw, and store frames it into the block
 * being filled. Reading goes the other way: find locates a record, next_record steps through the
 * blocks, and write_line undoes the encoding, again needing the id that follows. Both directions
 * can push the least recently used block out to a file, so a view into a block may not outlast the
 * loading of another.
 */
#include "git/graph_records.hpp"

#include <algorithm>
#include <cstring>

#include "platform/spill_file.hpp"

namespace quorvane::git {
namespace {

constexpr char raw_kind = 'R';
// Records between two kept places in a block: one is found from the place before it.
constexpr std::size_t mark_step = 16;
constexpr char compact_kind = 'C';
constexpr char packed_date = 0;
constexpr std::string_view hex_digits = "0123456789abcdef";
// Parents (from the first) that may be written as "the commit listed next".
constexpr std::size_t max_next_parents = 63;

// Seven bits a byte, lowest first, the high bit meaning that more follow: 300 becomes AC 02, and
// values below 128 take one byte.
void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Consumes the number from the front of the view, so the caller's view then starts at whatever
// follows it. An empty view gives 0.
std::uint64_t take_varint(std::string_view& in) {
    std::uint64_t value = 0;
    for (int shift = 0; !in.empty(); shift += 7) {
        auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) break;
    }
    return value;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case too: it would not come back as written
}

// Lower-case hex of even length as bytes; false when it is anything else.
bool put_hex(std::string& out, std::string_view hex) {
    if (hex.size() % 2) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = hex_value(hex[i]), low = hex_value(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high << 4 | low);
    }
    return true;
}

void write_hex(std::string& out, std::string_view bytes) {
    for (char byte : bytes) {
        auto b = static_cast<unsigned char>(byte);
        out += hex_digits[b >> 4];
        out += hex_digits[b & 15];
    }
}

bool two_digits(std::string_view s, std::size_t at, int& value) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    value = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

// "YYYY-MM-DDTHH:MM:SS+HH:MM" as nine bytes: the two-digit groups, the zone's sign in the high bit.
bool put_packed_date(std::string& out, std::string_view date) {
    // A date in any other shape, such as one ending in "Z", leaves out untouched, because nothing
    // is appended until every group has parsed.
    if (date.size() != 25 || date[4] != '-' || date[7] != '-' || date[10] != 'T' || date[13] != ':' ||
        date[16] != ':' || (date[19] != '+' && date[19] != '-') || date[22] != ':')
        return false;
    static constexpr std::size_t groups[] = {0, 2, 5, 8, 11, 14, 17, 20, 23};
    char packed[9];
    for (std::size_t i = 0; i < 9; ++i) {
        int value = 0;
        if (!two_digits(date, groups[i], value)) return false;
        packed[i] = static_cast<char>(value);
    }
    // Two digits need at most seven bits (99), which leaves the high bit free: "-05:30" is stored
    // as 0x85, 30, and "-00:00" keeps its sign too.
    if (date[19] == '-') packed[7] = static_cast<char>(packed[7] | 0x80);
    out += packed_date;
    out.append(packed, 9);
    return true;
}

void write_packed_date(std::string& out, std::string_view packed) {
    // What comes before each two-digit group; the year is two groups.
    const bool west = static_cast<unsigned char>(packed[7]) & 0x80;
    const char before[9] = {0, 0, '-', '-', 'T', ':', ':', west ? '-' : '+', ':'};
    for (std::size_t i = 0; i < 9; ++i) {
        if (before[i]) out += before[i];
        const int value = static_cast<unsigned char>(packed[i]) & 0x7f;
        out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
    }
}

// The id field of a line as git wrote it: the text before its first NUL.
std::string_view id_field(std::string_view line) { return line.substr(0, line.find('\0')); }

}  // namespace

// Returns false for a line it cannot encode, possibly with part of it already in record, so the
// caller must overwrite record then.
bool GraphRecords::append_compact(std::string_view line, std::string_view next_id, std::string& record) {
    // id \0 parents \0 name \0 email \0 date \0 subject, the subject holding no NUL.
    std::string_view fields[6];
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        std::size_t end = line.find('\0', at);
        if (end == std::string_view::npos) return false;
        fields[i] = line.substr(at, end - at);
        at = end + 1;
    }
    fields[5] = line.substr(at);
    if (fields[5].find('\0') != std::string_view::npos) return false;
    // The first id of 40 or 64 characters fixes the length for the whole walk; reading relies on
    // it, since ids are stored without a length of their own.
    if (id_hex_length_ == 0 && (fields[0].size() == 40 || fields[0].size() == 64)) id_hex_length_ = fields[0].size();
    if (fields[0].size() != id_hex_length_) return false;

    record += compact_kind;
    if (!put_hex(record, fields[0])) return false;
    std::vector<std::string_view> parents;
    for (std::string_view rest = fields[1]; !rest.empty();) {
        std::size_t space = rest.find(' ');
        parents.push_back(rest.substr(0, space));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
        if (rest.empty()) return false;  // a trailing space would not come back
    }
    put_varint(record, parents.size());
    // A parent that is the commit listed next is one bit of this mask instead of its id.
    std::uint64_t next_mask = 0;
    // With parents "A B" and A listed next, the mask is 1 and only B's bytes are written; with B
    // listed next it is 2. A root commit has count 0 and mask 0.
    for (std::size_t k = 0; k < parents.size() && k < max_next_parents; ++k)
        if (!next_id.empty() && parents[k] == next_id) next_mask |= std::uint64_t{1} << k;
    put_varint(record, next_mask);
    for (std::size_t k = 0; k < parents.size(); ++k) {
        if (k < max_next_parents && (next_mask >> k & 1)) continue;
        if (parents[k].size() != id_hex_length_ || !put_hex(record, parents[k])) return false;
    }

    // Nothing after this point fails, so no author is entered in the table for a line that ends up
    // raw.
    put_author(fields[2], fields[3], record);

    if (!put_packed_date(record, fields[4])) {
        // The length goes in plus one, so the first byte is never 0 and cannot be taken for
        // packed_date; even an empty date writes 1.
        put_varint(record, fields[4].size() + 1);
        record.append(fields[4]);
    }
    record.append(fields[5]);
    return true;
}

void GraphRecords::append(std::string_view line) {
    if (has_last_) {
        std::string record;
        if (!append_compact(last_, id_field(line), record)) {
            record.assign(1, raw_kind);
            record.append(last_);
        }
        store(record);
    }
    last_.assign(line);
    has_last_ = true;
}

// An author of the table as its number plus one; past the table's budget, 0 and the text itself.
void GraphRecords::put_author(std::string_view name, std::string_view email, std::string& record) {
    scratch_.assign(name);
    scratch_ += '\0';
    scratch_.append(email);
    auto found = author_ids_.find(scratch_);
    if (found == author_ids_.end()) {
        // The map's node (its string, number, link and hash), the string's own room, a heap block's overhead.
        const std::size_t cost = scratch_.size() + sizeof(std::string) + 3 * sizeof(void*) + 16;
        // Only a new author can be refused, as the lookup comes first; those already numbered stay
        // usable when the budget is full.
        if (author_table_bytes(cost) > limits_.author_bytes) {
            put_varint(record, 0);
            put_varint(record, scratch_.size());
            record += scratch_;
            return;
        }
        author_bytes_ += cost;
        // The number is the index the author is about to get in authors_. The view pushed there
        // points at the map's own key, which stays put when the map rehashes, and no entry is ever
        // erased.
        found = author_ids_.emplace(scratch_, static_cast<std::uint32_t>(authors_.size())).first;
        authors_.push_back(found->first);
    }
    put_varint(record, std::uint64_t{found->second} + 1);
}

// An estimate that can be taken before inserting: with 4 authors in a list with room for 4, one
// more is counted as a list of 8.
std::size_t GraphRecords::author_table_bytes(std::size_t more) const {
    // With one author more: the list and the buckets grow by doubling when full.
    const std::size_t count = authors_.size() + (more ? 1 : 0);
    const std::size_t list = count > authors_.capacity() ? std::max(2 * authors_.capacity(), count) : authors_.capacity();
    const auto buckets = author_ids_.bucket_count();
    const bool rehash = static_cast<float>(count) > static_cast<float>(buckets) * author_ids_.max_load_factor();
    return author_bytes_ + more + list * sizeof(std::string_view) + (rehash ? 2 * buckets + 1 : buckets) * sizeof(void*);
}

GraphRecords::GraphRecords() : GraphRecords(Limits{}) {}

GraphRecords::GraphRecords(Limits limits) : limits_(limits) {
    // spill_over_limit spares two blocks, the one being filled and the one being read, so a lower
    // limit could not be kept.
    limits_.resident_blocks = std::max<std::size_t>(limits_.resident_blocks, 2);
}

// Defined here, where SpillFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
GraphRecords::~GraphRecords() = default;

void GraphRecords::store(const std::string& body) {
    std::string framed;
    put_varint(framed, body.size());
    framed += body;
    // A record is never split across blocks. One larger than block_size gets a block of exactly
    // its own size.
    if (blocks_.empty() || blocks_.back().used + framed.size() > blocks_.back().capacity) {
        Block block;
        block.capacity = std::max(limits_.block_size, framed.size());
        block.data = std::make_unique<char[]>(block.capacity);
        block.first_record = stored_;
        block.last_use = ++use_clock_;
        blocks_.push_back(std::move(block));
        resident_.push_back(blocks_.size() - 1);
        spill_over_limit(blocks_.size() - 1);
    }
    Block& block = blocks_.back();
    if ((stored_ - block.first_record) % mark_step == 0) block.marks.push_back(static_cast<std::uint32_t>(block.used));
    std::memcpy(block.data.get() + block.used, framed.data(), framed.size());
    block.used += framed.size();
    ++stored_;
}

void GraphRecords::spill_over_limit(std::size_t keep) {
    while (resident_.size() > limits_.resident_blocks) {
        // The block used longest ago, neither the one being filled nor the one just asked for.
        auto oldest = resident_.end();
        for (auto it = resident_.begin(); it != resident_.end(); ++it) {
            if (*it == keep || *it + 1 == blocks_.size()) continue;
            if (oldest == resident_.end() || blocks_[*it].last_use < blocks_[*oldest].last_use) oldest = it;
        }
        if (oldest == resident_.end()) return;
        Block& block = blocks_[*oldest];
        // Only blocks that no longer grow get here, so a copy already in the file is still right
        // and a second eviction writes nothing.
        if (!block.in_file) {
            if (file_unusable_) return;
            if (!file_) file_ = platform::SpillFile::create();
            auto offset = file_ ? file_->append(block.data.get(), block.used) : std::nullopt;
            if (!offset) {
                file_unusable_ = true;  // kept in memory, as every block from now on
                return;
            }
            block.file_offset = *offset;
            block.in_file = true;
        }
        block.data.reset();
        block.marks = {};
        block.capacity = block.used;  // read back at its own size; it is full
        resident_.erase(oldest);
    }
}

// Each call stamps the block with a new clock value, which is what spill_over_limit compares.
// After a failed read the block is still only in the file and can be asked for again.
bool GraphRecords::make_resident(std::size_t index) {
    Block& block = blocks_[index];
    block.last_use = ++use_clock_;
    if (block.data) return true;
    auto data = std::make_unique<char[]>(block.used);
    if (!file_ || !file_->read(block.file_offset, data.get(), block.used)) return false;
    block.data = std::move(data);
    mark_records(block);
    resident_.push_back(index);
    spill_over_limit(index);
    return true;
}

void GraphRecords::mark_records(Block& block) const {
    block.marks.clear();
    std::size_t offset = 0;
    for (std::size_t i = 0; offset < block.used; ++i) {
        if (i % mark_step == 0) block.marks.push_back(static_cast<std::uint32_t>(offset));
        std::string_view rest(block.data.get() + offset, block.used - offset);
        const std::size_t before = rest.size();
        const std::uint64_t length = take_varint(rest);
        // A record takes up its length prefix and its body: one of 300 bytes has a prefix of 2, so
        // the next begins 302 bytes on.
        offset += before - rest.size() + length;
    }
}

bool GraphRecords::find(std::size_t index, Place& place) {
    // index must be below stored_. With blocks starting at records 0, 120 and 250, index 157 falls
    // in the second as its record 37; the mark of record 32 is used and five records are skipped.
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                  [](std::size_t i, const Block& block) { return i < block.first_record; });
    const auto block = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    if (!make_resident(block)) return false;
    const std::size_t within = index - blocks_[block].first_record;
    place = {block, blocks_[block].marks[within / mark_step]};
    std::string_view skipped;
    for (std::size_t i = within / mark_step * mark_step; i < within; ++i)
        if (!next_record(place, skipped)) return false;
    return true;
}

// The view handed back points into the block and holds until a later call puts that block out of
// memory. A place at the end of a block moves on to the next one, so the caller must know that
// another record exists.
bool GraphRecords::next_record(Place& place, std::string_view& record) {
    if (place.offset >= blocks_[place.block].used) place = {place.block + 1, 0};
    if (!make_resident(place.block)) return false;
    const Block& block = blocks_[place.block];
    std::string_view rest(block.data.get() + place.offset, block.used - place.offset);
    const std::size_t before = rest.size();
    const std::uint64_t length = take_varint(rest);
    place.offset += before - rest.size() + length;
    record = rest.substr(0, length);
    return true;
}

namespace {

// The id of a stored record as git wrote it.
void write_record_id(std::string_view body, std::size_t id_bytes, std::string& out) {
    // A raw record is its kind byte and then git's text, so its id is cut out as text; a compact
    // one has bytes to turn into hex.
    if (body.front() == raw_kind) out.append(id_field(body.substr(1)));
    else write_hex(out, body.substr(1, id_bytes));
}

}  // namespace

// Reads the fields in exactly the order append_compact wrote them. next_id must be the id that was
// passed then, or the parents marked in the mask come out wrong.
void GraphRecords::write_line(std::string_view body, std::string_view next_id, std::string& out) const {
    const char kind = body.front();
    body.remove_prefix(1);
    if (kind == raw_kind) {
        out.append(body);
        out += '\n';
        return;
    }
    const std::size_t id_bytes = id_hex_length_ / 2;
    write_hex(out, body.substr(0, id_bytes));
    body.remove_prefix(id_bytes);
    out += '\0';
    const std::uint64_t parents = take_varint(body);
    const std::uint64_t next_mask = take_varint(body);
    for (std::uint64_t k = 0; k < parents; ++k) {
        if (k) out += ' ';
        if (k < max_next_parents && (next_mask >> k & 1)) {
            out.append(next_id);
            continue;
        }
        write_hex(out, body.substr(0, id_bytes));
        body.remove_prefix(id_bytes);
    }
    out += '\0';
    // Numbers are stored from 1, so 0 announces the text itself: its length, then name and email
    // with the NUL between them.
    if (const std::uint64_t author = take_varint(body)) {
        out.append(authors_[author - 1]);
    } else {
        const std::uint64_t length = take_varint(body);
        out.append(body.substr(0, length));
        body.remove_prefix(length);
    }
    out += '\0';
    if (body.front() == packed_date) {
        write_packed_date(out, body.substr(1, 9));
        body.remove_prefix(10);
    } else {
        const std::uint64_t length = take_varint(body) - 1;
        out.append(body.substr(0, length));
        body.remove_prefix(length);
    }
    out += '\0';
    out.append(body);
    out += '\n';
}

bool GraphRecords::write_lines(std::size_t first, std::size_t count, std::string& out) {
    // count is cut down before it is added, so a huge count meaning "all the rest" does not wrap
    // around for a first within the records.
    const std::size_t end = std::min(size(), first + std::min(count, size()));
    if (first >= end) return true;
    const std::size_t stored_end = std::min(end, stored_);
    if (first < stored_end) {
        Place place;
        std::string_view record;
        if (!find(first, place) || !next_record(place, record)) return false;
        // Copied: bringing the next record's block into memory may put this one's out.
        body_.assign(record);
        std::string next_id;
        for (std::size_t i = first; i < stored_end; ++i) {
            // The id of the record after this one: a parent may be written as "the next commit".
            next_id.clear();
            next_body_.clear();
            // The record after the last wanted line is read too, for its id, so even one line can
            // need two blocks.
            if (i + 1 < stored_) {
                if (!next_record(place, record)) return false;
                next_body_.assign(record);
                write_record_id(next_body_, id_hex_length_ / 2, next_id);
            } else if (has_last_) {
                next_id.assign(id_field(last_));
            }
            write_line(body_, next_id, out);
            body_.swap(next_body_);
        }
    }
    if (has_last_ && end > stored_) {
        out.append(last_);
        out += '\n';
    }
    return true;
}

std::size_t GraphRecords::memory_bytes() const {
    std::size_t total = blocks_.capacity() * sizeof(Block) + resident_.capacity() * sizeof(std::size_t) +
                        author_table_bytes(0) + last_.capacity() + scratch_.capacity() + body_.capacity() +
                        next_body_.capacity();
    for (std::size_t index : resident_) total += blocks_[index].capacity + blocks_[index].marks.capacity() * sizeof(std::uint32_t);
    return total;
}

// Counts the length prefixes too, but not the line still waiting in last_.
std::size_t GraphRecords::stored_bytes() const {
    std::size_t total = author_bytes_;
    for (const auto& block : blocks_) total += block.used;
    return total;
}

}  // namespace quorvane::git
