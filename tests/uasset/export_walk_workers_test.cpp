// The export walk split among threads must leave a package exactly as one thread does, also
// when the package's text budget runs out part-way, where each thread's share was read with
// a budget of its own.
#include <gtest/gtest.h>

#include "uasset/differ.hpp"
#include "uasset/json.hpp"
#include "uasset/package.hpp"
#include "uasset/sample_packages.hpp"

namespace quorvane::uasset {
namespace {

using namespace testing;

// `exports` exports of `elements` rows each, every row naming a 900,000-byte name: the budget
// holds about three exports' rows.
std::vector<std::uint8_t> long_name_package(int exports, int elements) {
    auto w = make_writer();
    const std::int32_t index = w.name_index(std::string(900'000, 'n'));
    for (int e = 0; e < exports; ++e) {
        auto p = w.payload();
        Payload a = w.payload();
        a.i32(elements);
        for (int i = 0; i < elements; ++i) a.i32(index).i32(0);
        p.prop("Names", Type{"ArrayProperty", "", "NameProperty"}, a);
        Bytes v;
        v.i32(e);
        p.prop("Index", Type{"IntProperty"}, v).none();
        w.add_export("DataAsset", "Asset" + std::to_string(e), p);
    }
    return w.bytes();
}

std::string record_notes(const ParsedPackage& package) {
    std::string notes;
    for (const auto& r : package.exportRecords) notes += r.note + "|" + std::to_string(r.propCount) + "\n";
    return notes;
}

TEST(ExportWalkWorkers, TextBudgetRunsOutAsOnOneThread) {
    struct Case {
        int exports, elements;
    };
    // The budget runs out in the first export, in a later one, or never.
    for (const Case c : {Case{8, 13}, Case{6, 40}, Case{9, 4}, Case{5, 1}}) {
        const auto bytes = long_name_package(c.exports, c.elements);
        const ParsedPackage one = parse_package_with_workers(bytes, RowKeeping::Map, nullptr, {}, 1);
        const std::string reply = Json(diff_packages(nullptr, &one, std::nullopt, false)).dump();
        for (std::size_t workers = 2; workers <= 9; ++workers) {
            const ParsedPackage split = parse_package_with_workers(bytes, RowKeeping::Map, nullptr, {}, workers);
            const std::string at = std::to_string(c.exports) + "x" + std::to_string(c.elements) + ", " +
                                   std::to_string(workers) + " workers";
            EXPECT_EQ(record_notes(split), record_notes(one)) << at;
            EXPECT_EQ(split.properties, one.properties) << at;
            EXPECT_EQ(Json(diff_packages(nullptr, &split, std::nullopt, false)).dump(), reply) << at;
        }
        if (c.elements == 13) {
            EXPECT_EQ(one.exportRecords.back().note, "package text limit exceeded") << "the case must run the budget out";
        }
    }
}

}  // namespace
}  // namespace quorvane::uasset
