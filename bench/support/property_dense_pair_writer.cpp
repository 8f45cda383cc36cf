// Writes the property-dense pair of the asset diff benchmark for the window benchmark that
// opens it: <folder>/old.uasset and <folder>/new.uasset, about 50 MB each, 16,600 exports of
// 100 small properties, one export in 97 edited.
//   property_dense_pair_writer <folder>
#include <filesystem>
#include <iostream>

#include "package_file.hpp"
#include "uasset/sample_packages.hpp"

using namespace quorvane::uasset::testing;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: property_dense_pair_writer <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    write_package_file(folder / "old.uasset", property_dense_package(1));
    write_package_file(folder / "new.uasset", property_dense_package(2));
    return 0;
}
