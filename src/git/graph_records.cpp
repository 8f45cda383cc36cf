#include "git/graph_records.hpp"

#include <algorithm>
#include <cstring>

namespace quorvane::git {
namespace {

constexpr std::size_t block_size = 256 << 10;
constexpr char raw_kind = 'R';
constexpr char compact_kind = 'C';
constexpr char packed_date = 0;
constexpr std::string_view hex_digits = "0123456789abcdef";
// Records between two kept places: one is found from the place before it.
constexpr std::size_t index_step = 16;
// Parents (from the first) that may be written as "the commit listed next".
constexpr std::size_t max_next_parents = 63;

void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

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
    for (std::size_t k = 0; k < parents.size() && k < max_next_parents; ++k)
        if (!next_id.empty() && parents[k] == next_id) next_mask |= std::uint64_t{1} << k;
    put_varint(record, next_mask);
    for (std::size_t k = 0; k < parents.size(); ++k) {
        if (k < max_next_parents && (next_mask >> k & 1)) continue;
        if (parents[k].size() != id_hex_length_ || !put_hex(record, parents[k])) return false;
    }

    scratch_.assign(fields[2]);
    scratch_ += '\0';
    scratch_.append(fields[3]);
    auto [found, fresh] = author_ids_.try_emplace(scratch_, static_cast<std::uint32_t>(authors_.size()));
    if (fresh) authors_.push_back(found->first);
    put_varint(record, found->second);

    if (!put_packed_date(record, fields[4])) {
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

void GraphRecords::store(const std::string& body) {
    std::string framed;
    put_varint(framed, body.size());
    framed += body;
    if (blocks_.empty() || block_used_.back() + framed.size() > block_sizes_.back()) {
        const std::size_t size = std::max(block_size, framed.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        block_sizes_.push_back(size);
        block_used_.push_back(0);
    }
    std::size_t& used = block_used_.back();
    std::memcpy(blocks_.back().get() + used, framed.data(), framed.size());
    if (stored_ % index_step == 0)
        index_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(used)});
    used += framed.size();
    ++stored_;
}

std::string_view GraphRecords::record_at(Place& place) const {
    if (place.offset >= block_used_[place.block]) place = {place.block + 1, 0};
    std::string_view rest(blocks_[place.block].get() + place.offset, block_used_[place.block] - place.offset);
    const std::size_t before = rest.size();
    const std::uint64_t length = take_varint(rest);
    place.offset += static_cast<std::uint32_t>(before - rest.size() + length);
    return rest.substr(0, length);
}

namespace {

// The id of a stored record as git wrote it.
void write_record_id(std::string_view body, std::size_t id_bytes, std::string& out) {
    if (body.front() == raw_kind) out.append(id_field(body.substr(1)));
    else write_hex(out, body.substr(1, id_bytes));
}

}  // namespace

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
    out.append(authors_[take_varint(body)]);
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

void GraphRecords::write_lines(std::size_t first, std::size_t count, std::string& out) const {
    const std::size_t end = std::min(size(), first + std::min(count, size()));
    if (first >= end) return;
    const std::size_t stored_end = std::min(end, stored_);
    if (first < stored_end) {
        Place place = index_[first / index_step];
        for (std::size_t i = first / index_step * index_step; i < first; ++i) record_at(place);
        std::string_view body = record_at(place);
        std::string next_id;
        for (std::size_t i = first; i < stored_end; ++i) {
            // The id of the record after this one: a parent may be written as "the next commit".
            next_id.clear();
            std::string_view next;
            if (i + 1 < stored_) {
                next = record_at(place);
                write_record_id(next, id_hex_length_ / 2, next_id);
            } else if (has_last_) {
                next_id.assign(id_field(last_));
            }
            write_line(body, next_id, out);
            body = next;
        }
    }
    if (has_last_ && end > stored_) {
        out.append(last_);
        out += '\n';
    }
}

std::size_t GraphRecords::memory_bytes() const {
    std::size_t total = index_.capacity() * sizeof(Place) + authors_.capacity() * sizeof(std::string_view) +
                        last_.capacity() + (block_sizes_.capacity() + block_used_.capacity()) * sizeof(std::size_t);
    for (std::size_t size : block_sizes_) total += size;
    for (const auto& [author, id] : author_ids_) total += author.capacity() + sizeof(author) + sizeof(id) + 16;
    return total;
}

}  // namespace quorvane::git
