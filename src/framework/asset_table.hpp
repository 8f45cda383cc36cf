#pragma once
#include <cstdint>
#include <span>
#include <string_view>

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
    return h;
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
