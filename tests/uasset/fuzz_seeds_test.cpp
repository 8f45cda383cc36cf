// Writes the fuzzers' seed corpora when QUORVANE_WRITE_FUZZ_SEEDS is set (to any value);
// otherwise only checks that the samples parse cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "uasset/package.hpp"
#include "uasset/sample_packages.hpp"

namespace quorvane::uasset {
namespace {

// Writes into the source tree, not the build directory, under fuzz, then `kind`, then `corpus`.
// Missing directories are created and a file of the same name is replaced, so repeated runs leave
// one copy.
void write_seed(const std::string& corpus, const std::string& name, const std::vector<std::uint8_t>& bytes,
                const char* kind = "corpus") {
    std::filesystem::path dir = std::filesystem::path(QUORVANE_SOURCE_DIR) / "fuzz" / kind / corpus;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
}

TEST(FuzzSeeds, SamplesParseAndSeedsAreWritten) {
    auto samples = testing::sample_packages();
    for (const auto& bytes : samples) {
        ParsedPackage p = parse_package(bytes);
        // An export kept as payload only also counts as read; the note says why one failed.
        for (const auto& r : p.exportRecords) EXPECT_TRUE(r.parsed || r.payloadOnly) << r.note;
    }
    // The sample check above runs in any case; an ordinary run ends here and touches no files.
    if (!std::getenv("QUORVANE_WRITE_FUZZ_SEEDS")) return;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        write_seed("uasset_reader", "package_" + std::to_string(i), samples[i]);
        auto other = testing::typical_package({-7, 522, 0}, 2, 2, 24).main;
        std::vector<std::uint8_t> pair;
        auto n = static_cast<std::uint32_t>(samples[i].size());
        // A pair is the first package's length in four bytes, lowest byte first, then both
        // packages end to end. A length of 300 is written as 2C 01 00 00, and the second package
        // takes what is left.
        for (int k = 0; k < 4; ++k) pair.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
        pair.insert(pair.end(), samples[i].begin(), samples[i].end());
        pair.insert(pair.end(), other.begin(), other.end());
        write_seed("uasset_differ", "pair_" + std::to_string(i), pair);
    }
    // Texts: a size byte, then the text (see fuzz_uasset_text.cpp).
    testing::PackageWriter w = testing::make_writer();
    auto base = w.payload();
    base.text_base("Hello");
    auto format = w.payload();
    format.i32(0).u8(2);
    format.text_base("{0} of {1}");
    // Two arguments follow, one for each placeholder: the integer 3 and a nested text.
    format.i32(2).u8(0).i64(3).u8(4);
    format.text_base("seven");
    auto table = w.payload();
    table.i32(0).u8(11).i32(0).i32(0).fstring("Key");
    auto none = w.payload();
    none.text_none(true);
    int k = 0;
    for (auto* t : {&base, &format, &table, &none}) {
        std::vector<std::uint8_t> seed{0xFF};
        seed.insert(seed.end(), t->data.begin(), t->data.end());
        write_seed("uasset_text", "text_" + std::to_string(k++), seed);
    }

    // Inputs that exhausted time or memory before the reader bounded them.
    std::string pattern;
    // Each level repeats its argument 64 times. Six levels around 8 bytes ask for 64^6 * 8 bytes,
    // about 550 GB, from an input of little more than a kilobyte.
    for (int i = 0; i < 64; ++i) pattern += "{0}";
    auto nested = w.payload();
    for (int level = 0; level < 6; ++level) {
        nested.i32(0).u8(2);
        nested.text_base(pattern);
        nested.i32(1).u8(4);
    }
    nested.text_base("abcdefgh");
    std::vector<std::uint8_t> text_seed{0xFF};
    text_seed.insert(text_seed.end(), nested.data.begin(), nested.data.end());
    write_seed("uasset_text", "nested_format_growth", text_seed, "regressions");

    auto overlap = testing::make_writer();
    auto big = overlap.payload();
    big.fill(4000);
    overlap.add_export("BlueprintGeneratedClass", "First", big);
    for (int i = 0; i < 300; ++i) {
        auto empty = overlap.payload();
        overlap.add_export("BlueprintGeneratedClass", "Copy" + std::to_string(i), empty);
    }
    // The length is taken once the layout is complete, so that the last 4000 bytes can be located.
    // All 301 exports are then pointed at that one range and together claim 1,204,000 bytes.
    const auto size = static_cast<std::int64_t>(overlap.bytes().size());
    for (auto& e : overlap.exports) {
        e.serialOffset = size - 4000;
        e.serialSize = 4000;
    }
    write_seed("uasset_reader", "overlapping_exports", overlap.bytes(), "regressions");

    auto names = testing::make_writer();
    // The name is stored once and referred to by index. 8 arrays of 4000 entries take 8 bytes an
    // entry in the file, but would be 6.4 GB if each entry were expanded to its text.
    const std::int32_t long_name = names.name_index(std::string(200'000, 'n'));
    auto arrays = names.payload();
    for (int a = 0; a < 8; ++a) {
        testing::Payload list = names.payload();
        list.i32(4000);
        for (int i = 0; i < 4000; ++i) list.i32(long_name).i32(0);
        arrays.prop("A" + std::to_string(a), testing::Type{"ArrayProperty", "", "NameProperty"}, list);
    }
    arrays.none();
    names.add_export("MyClass", "Obj", arrays);
    write_seed("uasset_reader", "long_names", names.bytes(), "regressions");
}

}  // namespace
}  // namespace quorvane::uasset
