// The diff of packages read with most exports' rows held compactly, and with the new side read
// beside the old, must be the diff of the same packages read into one map, on every shape:
// exports alike or edited, on one side only, not read on one side, arrays whose elements
// relabel onto one path, graph and material exports; and read by one thread or several.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>

#include "uasset/differ.hpp"
#include "uasset/json.hpp"
#include "uasset/package.hpp"
#include "uasset/sample_packages.hpp"

namespace quorvane::uasset {
namespace {

using namespace testing;

// An array of structs whose element names repeat or are left out, so that relabelling gives
// them "#2" labels, position labels, or one path for two elements ("#1" twice beside "#1#2").
void repeated_names(Payload& p, std::mt19937& random, int edit) {
    PackageWriter& w = p.package();
    const char* names[] = {"Alpha", "#1", "#1#2", "1", nullptr};
    const int count = static_cast<int>(random() % 6);
    Payload structs(w);
    structs.i32(count);
    if (!has(w.versions, Feature::TagCompleteTypeName)) structs.inner_struct_tag("Entry");
    for (int k = 0; k < count; ++k) {
        if (const char* text = names[random() % 5]) {
            Payload name(w);
            name.name(text);
            structs.prop("Name", Type{"NameProperty"}, name);
        }
        Bytes v;
        v.i32(k + edit);
        structs.prop("Count", Type{"IntProperty"}, v).none();
    }
    p.prop("Entries", Type{"ArrayProperty", "", "StructProperty", "Entry"}, structs);
}

// One side of a random pair: the same exports as its twin, bar the edits `seed` picks. Every
// other seed keeps both sides' tables alike (no export on one side only, no name of its own),
// so that the new side is read beside the old; edits that change a value's length move the
// exports after it.
std::vector<std::uint8_t> random_side(std::uint32_t seed, int side) {
    std::mt19937 shape(seed);
    const bool alike_tables = seed % 2 == 0;
    const FormatVersions layouts[] = {{-7, 510, 0}, {-7, 522, 0}, {-8, 522, 1010}, {-9, 522, 1012}};
    auto w = make_writer(layouts[shape() % 4]);
    const char* classes[] = {"SceneComponent", "StaticMeshComponent", "MaterialExpressionConstant", "K2Node_Knot",
                             "DataAsset"};
    const int exports = 1 + static_cast<int>(shape() % 24);
    for (int e = 0; e < exports; ++e) {
        const bool edited = shape() % 3 == 0;
        const int only = alike_tables ? -1 : static_cast<int>(shape() % 8);  // 0: old side only, 1: new side only
        const bool unread = shape() % 10 == 0;
        const char* cls = classes[shape() % 5];
        const auto own_names = static_cast<std::uint32_t>(edited && !alike_tables ? side : 0);
        std::mt19937 values(seed * 131 + static_cast<std::uint32_t>(e) + own_names);
        if (only == side) continue;
        auto p = w.payload();
        typical_properties(p, edited ? (side ? (e % 2 ? 10 : 3) : 2) : 1, static_cast<int>(values() % 12));
        p.data.resize(p.data.size() - 8);  // the list goes on past the "None" that closed it
        repeated_names(p, values, edited ? side : 0);
        p.none();
        w.add_export(cls, fmt::format("Object{}", e % 7), p, e > 7 ? 1 : 0);
        if (unread && side == 1) w.exports.back().serialSize = 1 << 30;
    }
    return w.bytes();
}

std::string reply(std::optional<ParsedPackage> a, std::optional<ParsedPackage> b, bool editor) {
    return Json(diff_packages(std::move(a), std::move(b), std::string("Object0"), editor)).dump();
}

TEST(CompactRows, RandomPairsDiffAsFromOneMap) {
    int compared = 0, taken_over = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const auto a = random_side(seed, 0), b = random_side(seed, 1);
        for (bool editor : {false, true}) {
            std::string from_map;
            try {
                from_map = reply(parse_package(a), parse_package(b), editor);
            } catch (const ParseError& error) {
                ADD_FAILURE() << "seed " << seed << ": " << error.what();
                continue;
            }
            ParsedPackage old_side = parse_package(a, RowKeeping::CompactForCompare);
            EXPECT_EQ(from_map, reply(old_side, parse_package(b, RowKeeping::CompactForCompare), editor)) << "seed " << seed;
            ParsedPackage beside = parse_package_beside(b, old_side, a);
            for (const auto& rows : beside.compactRows) taken_over += rows.sameAsTwin ? 1 : 0;
            // The export walk split among threads reads the same packages, whatever the split.
            for (std::size_t workers : {2u, 3u, 7u}) {
                ParsedPackage old_split = parse_package_with_workers(a, RowKeeping::CompactForCompare, nullptr, {}, workers);
                ParsedPackage new_split = parse_package_with_workers(b, RowKeeping::CompactForCompare, &old_split, a, workers);
                EXPECT_EQ(from_map, reply(std::move(old_split), std::move(new_split), editor))
                    << "seed " << seed << ", " << workers << " workers";
            }
            EXPECT_EQ(from_map, reply(std::move(old_side), std::move(beside), editor)) << "seed " << seed << ", read beside";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 600);
    EXPECT_GT(taken_over, 0) << "no export was taken over from the side read first";
}

}  // namespace
}  // namespace quorvane::uasset
