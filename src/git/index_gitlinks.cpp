#include "git/index_gitlinks.hpp"

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/bounded_file.hpp"
#include "platform/file_status.hpp"

namespace quorvane::git {
namespace {

constexpr std::uint64_t largest_index = 4ull * 1024 * 1024 * 1024;
constexpr std::uint32_t gitlink_mode = 0160000;

std::uint32_t be32(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint16_t be16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]));
}

// git's offset varint (varint.c): seven bits a byte, each continuation adding one.
std::optional<std::uint64_t> varint(std::string_view bytes, std::size_t& at) {
    if (at >= bytes.size()) return std::nullopt;
    auto c = static_cast<unsigned char>(bytes[at++]);
    std::uint64_t value = c & 127u;
    while (c & 128u) {
        if (at >= bytes.size() || value >= (std::uint64_t{1} << 56)) return std::nullopt;
        c = static_cast<unsigned char>(bytes[at++]);
        value = ((value + 1) << 7) | (c & 127u);
    }
    return value;
}

// The gitlinks, when the entries and the extensions after them fill the file
// exactly up to its checksum of `hash_size` bytes.
std::optional<std::vector<std::string>> parse_with(std::string_view bytes, std::size_t hash_size) {
    const std::uint32_t version = be32(bytes, 4);
    const std::uint32_t count = be32(bytes, 8);
    if (bytes.size() < 12 + hash_size) return std::nullopt;
    const std::size_t end = bytes.size() - hash_size;
    const std::size_t fixed = 40 + hash_size + 2;  // stat data, object name, flags
    std::vector<std::string> links;
    std::string path;
    std::size_t at = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (end - at < fixed) return std::nullopt;
        const std::uint32_t mode = be32(bytes, at + 24);
        const std::uint16_t flags = be16(bytes, at + 40 + hash_size);
        std::size_t name_at = at + fixed;
        if (flags & 0x4000) {
            if (version < 3) return std::nullopt;
            name_at += 2;
        }
        if (version == 4) {
            std::size_t cursor = name_at;
            auto strip = varint(bytes, cursor);
            if (!strip || *strip > path.size()) return std::nullopt;
            const auto nul = bytes.find('\0', cursor);
            if (nul == std::string_view::npos || nul >= end) return std::nullopt;
            path.resize(path.size() - *strip);
            path.append(bytes.substr(cursor, nul - cursor));
            at = nul + 1;
        } else {
            if (name_at > end) return std::nullopt;
            const auto nul = bytes.find('\0', name_at);
            if (nul == std::string_view::npos || nul >= end) return std::nullopt;
            const std::size_t length = nul - name_at;
            if ((flags & 0xfff) != (length < 0xfff ? length : 0xfff)) return std::nullopt;
            path.assign(bytes.substr(name_at, length));
            // Each entry is padded with NULs to a multiple of eight bytes.
            at += ((name_at - at) + length + 8) & ~std::size_t{7};
            if (at > end) return std::nullopt;
        }
        if (path.empty()) return std::nullopt;
        if (mode == gitlink_mode && (links.empty() || links.back() != path)) links.push_back(path);
    }
    while (at < end) {
        if (end - at < 8) return std::nullopt;
        const std::string_view signature = bytes.substr(at, 4);
        // The entries of a split index are elsewhere; a sparse one hides some in folders.
        if (signature == "link" || signature == "sdir") return std::nullopt;
        const std::uint64_t size = be32(bytes, at + 4);
        if (size > end - at - 8) return std::nullopt;
        at += 8 + size;
    }
    return links;
}

struct Kept {
    platform::FileStamp stamp;
    std::vector<std::string> links;
};

bool same(const platform::FileStamp& a, const platform::FileStamp& b) {
    return a.identity == b.identity && a.size == b.size && a.modified_seconds == b.modified_seconds &&
           a.modified_nanoseconds == b.modified_nanoseconds;
}

}  // namespace

std::optional<std::vector<std::string>> parse_index_gitlinks(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "DIRC") return std::nullopt;
    const std::uint32_t version = be32(bytes, 4);
    if (version < 2 || version > 4) return std::nullopt;
    // The object names' size is the one the file's layout fits; should both fit, git decides.
    auto sha1 = parse_with(bytes, 20);
    auto sha256 = parse_with(bytes, 32);
    if (sha1 && sha256) return std::nullopt;
    return sha1 ? sha1 : sha256;
}

std::optional<std::vector<std::string>> index_gitlinks(const std::string& index_file) {
    static std::mutex mutex;
    static std::map<std::string, Kept> kept;
    auto stamp = platform::file_stamp(index_file);
    if (!stamp) return platform::path_exists(index_file) ? std::nullopt : std::optional(std::vector<std::string>{});
    {
        std::lock_guard lock(mutex);
        if (auto found = kept.find(index_file); found != kept.end() && same(found->second.stamp, *stamp))
            return found->second.links;
    }
    auto file = platform::read_file_up_to(index_file, largest_index);
    if (!file.ok() || file.truncated) return std::nullopt;
    auto links = parse_index_gitlinks(file.bytes);
    if (!links) return std::nullopt;
    // Read after the stamp was taken: at worst a newer file is kept under an older
    // stamp, and the next look, seeing the newer stamp, reads it again.
    std::lock_guard lock(mutex);
    if (kept.size() >= 64) kept.clear();
    kept[index_file] = {*stamp, *links};
    return links;
}

}  // namespace quorvane::git
