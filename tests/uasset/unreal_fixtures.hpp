#pragma once
// Packages saved by the Unreal Editor, read in place from the shared fixtures folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane::uasset::testing {

inline std::filesystem::path unreal_fixtures_folder() {
    if (const char* overridden = std::getenv("QUORVANE_UNREAL_FIXTURES"); overridden && *overridden) return overridden;
    return QUORVANE_UNREAL_FIXTURES;
}

inline std::vector<std::uint8_t> read_fixture(const std::string& relative) {
    std::ifstream in(unreal_fixtures_folder() / relative, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quorvane::uasset::testing

// Skips the test, saying where the packages were looked for, when the folder is absent.
#define REQUIRE_UNREAL_FIXTURES()                                                                       \
    do {                                                                                                \
        if (!std::filesystem::is_directory(::quorvane::uasset::testing::unreal_fixtures_folder()))       \
            GTEST_SKIP() << "no Unreal packages saved by the editor at "                                 \
                         << ::quorvane::uasset::testing::unreal_fixtures_folder()                        \
                         << " (set QUORVANE_UNREAL_FIXTURES to their folder)";                           \
    } while (0)
