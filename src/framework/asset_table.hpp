#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::framework {

// One file of the built page, stored Brotli-compressed in the program.
struct EmbeddedAsset {
    std::string_view path;  // relative to the page root, e.g. "assets/index-abc.js"
    std::span<const unsigned char> compressed;
    std::size_t plain_size;
};

inline std::uint32_t asset_path_hash(std::string_view text, std::uint32_t seed) {
    std::uint32_t h = 2166136261u ^ seed;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    // FNV's low bits depend only on the seed's low bits; mixing the high bits
    // down lets every seed bit move the slot, so the search below ends.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

// The build step's search: the first seed under which every path lands in a
// slot of its own; `slots` receives each slot's path index (-1 for none).
template <class Paths>
std::uint32_t find_perfect_hash_seed(const Paths& paths, std::size_t slot_count, std::vector<int>& slots) {
    for (std::uint32_t seed = 0;; ++seed) {
        slots.assign(slot_count, -1);
        bool clash = false;
        for (std::size_t i = 0; i < paths.size() && !clash; ++i) {
            auto slot = asset_path_hash(paths[i], seed) % slot_count;
            clash = slots[slot] != -1;
            slots[slot] = static_cast<int>(i);
        }
        if (!clash) return seed;
    }
}

// A perfect-hash table generated at build time: one hash, one comparison.
struct AssetTable {
    std::span<const EmbeddedAsset> assets;
    std::span<const int> slots;
    std::uint32_t seed = 0;

    const EmbeddedAsset* find(std::string_view path) const {
        if (slots.empty()) return nullptr;
        int index = slots[asset_path_hash(path, seed) % slots.size()];
        if (index < 0 || assets[static_cast<std::size_t>(index)].path != path) return nullptr;
        return &assets[static_cast<std::size_t>(index)];
    }
};

}  // namespace quorvane::framework
