// Writes the property-dense pair of the asset diff benchmark for the window benchmark that
// opens it: <folder>/old.uasset and <folder>/new.uasset, about 50 MB each, 16,600 exports of
// 100 small properties, one export in 97 edited.
//   property_dense_pair_writer <folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "uasset/sample_packages.hpp"

namespace {

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: property_dense_pair_writer <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    write(folder / "old.uasset", quorvane::uasset::testing::property_dense_package(1));
    write(folder / "new.uasset", quorvane::uasset::testing::property_dense_package(2));
    return 0;
}
