#pragma once
// Writes a package the benchmarks' writers made to a file.
#include <filesystem>
#include <fstream>
#include <vector>

namespace quorvane::uasset::testing {

inline void write_package_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quorvane::uasset::testing
