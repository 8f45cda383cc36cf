/*
 * Checks how a package file is read, from the header and its tables to the exports' properties,
 * and how bad input is refused. Most tests add exports to a PackageWriter, alter its fields or an
 * entry already added, and only then call bytes(), whose result goes to parse_package; one package
 * is written as hex, so that a mistake shared by writer and reader would still show. Refusals are
 * compared as text through parse_error, while the export tests read one record per export, in the
 * order added. The remaining tests call the lookup helpers directly on small tables.
 */
#include "uasset/package.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "uasset/differ.hpp"
#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;
using testing::make_writer;
using testing::Type;

std::vector<std::uint8_t> from_hex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Turns the outcome into text: the message of a ParseError or a type derived from it, or "parsed".
// Any other exception escapes and fails the calling test.
std::string parse_error(const std::vector<std::uint8_t>& bytes) {
    try {
        parse_package(bytes);
    } catch (const ParseError& e) {
        return e.what();
    }
    return "parsed";
}

// Written by hand from the format, independently of the test writer: LegacyFileVersion
// -7, UE4 version 503, names None Count IntProperty MyClass Obj, one import MyClass,
// one export Obj whose data is Count = 42 (an IntProperty with a has-GUID byte of 0).
// Its export entry stores SerialSize and SerialOffset in 32 bits, as before version 511.
const char* hand_written_package =
    "c1832a9ef9ffffff11111111f701000022222222000000003333333300000000"
    "4444444405000000480000005555555566666666010000009b00000001000000"
    "7f000000c3000000050000004e6f6e650006000000436f756e74000c00000049"
    "6e7450726f706572747900080000004d79436c61737300040000004f626a0000"
    "000000000000000000000000000000000000000300000000000000ffffffff77"
    "7777770000000004000000000000008888888825000000c30000009999999999"
    "999999010000000000000002000000000000000400000000000000002a000000"
    "0000000000000000";

TEST(PackageSummary, HandWrittenPackage) {
    ParsedPackage p = parse_package(from_hex(hand_written_package));
    EXPECT_EQ(p.legacyFileVersion, -7);
    EXPECT_EQ(p.fileVersionUe4, 503);
    EXPECT_EQ(p.fileVersionUe5, 0);
    ASSERT_EQ(p.exports.size(), 1u);
    EXPECT_EQ(p.exports[0].className, "MyClass");
    EXPECT_EQ(p.properties, (PropertyMap{{"Obj(MyClass)/Count", "42"}}));
    ASSERT_EQ(p.exportRecords.size(), 1u);
    // The 37 bytes are the tag's name and type, its size and array index, the GUID byte, the value
    // and the closing None: 8 + 8 + 4 + 4 + 1 + 4 + 8.
    EXPECT_EQ(p.exportRecords[0].note, "1 props, 37/37 serial bytes");
    EXPECT_TRUE(p.exportRecords[0].parsed);
    EXPECT_EQ(p.exportRecords[0].payloadSize, 37u);
}

// Takes each LegacyFileVersion from -5 to -9 with one property and one import, so that both export
// data and import table are reached under each header.
TEST(PackageSummary, EveryLegacyVersionRoundTrips) {
    for (FormatVersions v : {FormatVersions{-5, 400, 0}, FormatVersions{-6, 459, 0}, FormatVersions{-7, 522, 0},
                             FormatVersions{-8, 522, 1009}, FormatVersions{-9, 522, 1012}}) {
        auto w = make_writer(v);
        auto p = w.payload();
        Bytes value;
        value.i32(-12);
        p.prop("Count", Type{"IntProperty"}, value).none();
        w.add_export("MyClass", "Obj", p);
        w.add_import("Texture2D", "T_Rock");
        ParsedPackage parsed = parse_package(w.bytes());
        EXPECT_EQ(parsed.fileVersionUe5, v.legacy <= -8 ? v.ue5 : 0) << v.legacy;
        EXPECT_EQ(testing::value_at(parsed, "Obj(MyClass)/Count"), "-12") << v.legacy;
        EXPECT_TRUE(parsed.exportRecords[0].parsed) << v.legacy << " " << parsed.exportRecords[0].note;
        EXPECT_EQ(parsed.imports.back().objectName, "T_Rock");
    }
}

TEST(PackageSummary, Refusals) {
    // Three bytes cannot fill the four-byte magic, so the length error comes before the bytes are
    // judged.
    EXPECT_EQ(parse_error({0xC1, 0x83, 0x2A}), "unexpected end of file at offset 0 (need 4 bytes)");
    EXPECT_EQ(parse_error({1, 2, 3, 4}), "not a .uasset package (bad magic)");
    // One step outside the accepted range on either side. The file ends after the version word, so
    // the refusal has to come before anything further is read.
    for (std::int32_t legacy : {-4, -10}) {
        Bytes b;
        b.u32(0x9E2A83C1u).i32(legacy);
        EXPECT_EQ(parse_error(b.data), fmt::format("unsupported LegacyFileVersion {}", legacy));
    }
    auto with = [](auto change) {
        auto w = make_writer();
        change(w);
        return parse_error(w.bytes());
    };
    EXPECT_EQ(with([](testing::PackageWriter& w) { w.customVersions = 1000; }), "parsed");
    EXPECT_EQ(with([](testing::PackageWriter& w) { w.customVersions = 1001; }), "implausible custom version count 1001");
    EXPECT_EQ(with([](testing::PackageWriter& w) { w.customVersions = -1; }), "implausible custom version count -1");
}

TEST(PackageSummary, UnversionedPackagesAreRefusedPlainly) {
    // With the UE4 and UE5 numbers both 0 there is nothing to choose a layout by. The refusal has
    // its own type, which must stay derived from ParseError for parse_error to catch it.
    for (FormatVersions v : {FormatVersions{-7, 0, 0}, FormatVersions{-8, 0, 0}}) {
        auto w = make_writer(v);
        auto p = w.payload();
        p.none();
        w.add_export("MyClass", "Obj", p);
        EXPECT_THROW(parse_package(w.bytes()), UnversionedPackage) << v.legacy;
        EXPECT_EQ(parse_error(w.bytes()),
                  "unversioned package: saved without engine version numbers, as cooked builds save packages, so its "
                  "layout is unknown and it cannot be read");
    }
}

// Packages before version 511 store an export's serial size and offset in 32 bits.
TEST(PackageSummary, ExportSerialFieldsFollowTheVersion) {
    for (std::int32_t ue4 : {498, 510, 511, 522}) {
        auto w = make_writer({-7, ue4, 0});
        auto p = w.payload();
        Bytes value;
        value.i32(7);
        p.prop("Count", Type{"IntProperty"}, value).none();
        w.add_export("MyClass", "Obj", p);
        auto other = w.payload();
        other.none();
        w.add_export("MyClass", "Second", other);
        ParsedPackage parsed = parse_package(w.bytes());
        ASSERT_EQ(parsed.exports.size(), 2u);
        EXPECT_EQ(testing::value_at(parsed, "Obj(MyClass)/Count"), "7") << ue4;
        // This is why there are two exports: a wrong field width in the first entry would shift
        // the second, whose data must start exactly where the first one's ends.
        EXPECT_EQ(parsed.exports[1].serialOffset, parsed.exports[0].serialOffset + parsed.exports[0].serialSize) << ue4;
        EXPECT_TRUE(parsed.exportRecords[1].parsed) << ue4 << " " << parsed.exportRecords[1].note;
    }
}

// Returns parse_error's text for a package of empty exports. The change runs after they are added,
// so it can override what adding them has set.
std::string with_tables(std::function<void(testing::PackageWriter&)> change, FormatVersions v = {-7, 522, 0},
                        int exports = 1) {
    auto w = make_writer(v);
    for (int i = 0; i < exports; ++i) {
        auto p = w.payload();
        p.none();
        w.add_export("MyClass", "Obj" + std::to_string(i), p);
    }
    change(w);
    return parse_error(w.bytes());
}

TEST(PackageSummary, TableChecks) {
    using W = testing::PackageWriter;
    EXPECT_EQ(with_tables([](W& w) { w.nameCountOverride = 2'000'001; }), "implausible name count 2000001");
    EXPECT_EQ(with_tables([](W& w) { w.nameCountOverride = -1; }), "implausible name count -1");
    // Two million is still plausible, so the read goes on into the table and fails at an entry.
    // The rest of the message depends on where that happens and is not compared.
    EXPECT_EQ(with_tables([](W& w) { w.nameCountOverride = 2'000'000; }).substr(0, 17), "name table entry ");
    // ExportCount 3 with DependsOffset - ExportOffset = 130 gives stride 43.
    // (Entries of these versions hold 32 and 36 bytes of fields.)
    EXPECT_EQ(with_tables([](W& w) { w.exportStrideExtra = 11; w.dependsOffsetAdjust = 1; }, {-7, 507, 0}, 3), "parsed");
    // Three entries of 36 + 8 bytes, less 2, make 130, and 130 / 3 rounds down to 43. The same
    // stride passes at version 507, whose entries are 4 bytes shorter.
    EXPECT_EQ(with_tables([](W& w) { w.exportStrideExtra = 8; w.dependsOffsetAdjust = -2; }, {-7, 508, 0}, 3),
              "implausible export table stride 43");
    EXPECT_EQ(with_tables([](W& w) { w.dependsOffsetAdjust = -56; }), "export table: DependsOffset <= ExportOffset");
    // ExportCount 0: DependsOffset is not compared.
    EXPECT_EQ(with_tables([](W& w) { w.dependsOffsetAdjust = -50; }, {-7, 522, 0}, 0), "parsed");
}

TEST(PackageSummary, ObjectRefNames) {
    std::vector<ImportRecord> imports{{"Class", "Actor"}};
    std::vector<ExportEntry> exports(1);
    exports[0].objectName = "Self";
    // Negative indexes count imports and positive ones exports, both from 1: -1 is imports[0] and
    // 1 is exports[0]. An index of 0 or past its table gives the number as text.
    EXPECT_EQ(object_ref_name(imports, exports, -1), "Actor");
    EXPECT_EQ(object_ref_name(imports, exports, -2), "import#-2");
    EXPECT_EQ(object_ref_name(imports, exports, 1), "Self");
    EXPECT_EQ(object_ref_name(imports, exports, 0), "export#0");
    EXPECT_EQ(object_ref_name({}, {}, -1), "import#-1");
    // The most negative index must not be negated in 32 bits.
    EXPECT_EQ(object_ref_name(imports, exports, INT32_MIN), "import#-2147483648");
}

// Seven exports with different outcomes share one package, which also shows that an export that
// fails does not stop the walk from reaching the next.
TEST(ExportWalk, NotesAndPayloads) {
    auto w = make_writer({-8, 522, 1011});  // one byte before each export's properties
    auto good = w.payload();
    Bytes v;
    v.i32(7);
    good.prop("A", Type{"IntProperty"}, v).none();
    good.fill(5);  // native data after the properties
    w.add_export("MyClass", "Good", good);
    auto script = w.payload();
    script.fill(20);
    w.add_export("BlueprintGeneratedClass", "Gen", script);
    auto lower = w.payload();
    lower.none();
    // Only the exact spelling of the class counts as script data; in lower case the export is read
    // as tagged properties.
    w.add_export("blueprintgeneratedclass", "Lower", lower);
    auto empty = w.payload();
    w.add_export("MyClass", "Empty", empty);
    // The leading byte would give this export a size of 1, so 0 is set by hand.
    w.exports.back().serialSize = 0;
    auto failing = w.payload();
    for (const char* name : {"P1", "P2", "P3"}) failing.prop(name, Type{"IntProperty"}, v);
    // A tag with a name, a type and a size of -1: the walk must stop here yet keep P1 to P3, which
    // it has already read.
    failing.name("Broken").name("IntProperty").i32(-1);
    w.add_export("MyClass", "Fails", failing);
    auto outside = w.payload();
    outside.fill(8);
    w.add_export("MyClass", "Outside", outside);
    w.exports.back().serialOffset = 1 << 30;
    auto negative = w.payload();
    negative.fill(8);
    w.add_export("MyClass", "Negative", negative);
    w.exports.back().serialSize = -4;

    ParsedPackage p = parse_package(w.bytes());
    const auto& r = p.exportRecords;
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(r[0].parsed);
    EXPECT_EQ(r[0].note, "1 props, 54/59 serial bytes");
    EXPECT_EQ(r[0].nativeTailSize, 5u);
    EXPECT_NE(r[0].nativeTailHash, 0u);
    EXPECT_TRUE(r[1].payloadOnly);
    EXPECT_EQ(r[1].note, "script data (not tagged properties)");
    // The 20 bytes of script plus the one byte in front; the hash covers all 21.
    EXPECT_EQ(r[1].payloadSize, 21u);
    EXPECT_EQ(r[1].payloadHash, fnv1a64(std::span<const std::uint8_t>(w.exports[1].payload)));
    EXPECT_EQ(w.exports[1].payload.size(), 21u);
    EXPECT_EQ(r[1].propCount, 0u);
    EXPECT_FALSE(r[2].payloadOnly);
    EXPECT_TRUE(r[2].parsed);
    EXPECT_EQ(r[3].note, "no serial data");
    EXPECT_FALSE(r[4].parsed);
    EXPECT_EQ(r[4].propCount, 3u);
    EXPECT_EQ(r[4].note, "negative property size -1 for Fails(MyClass)/Broken");
    EXPECT_EQ(testing::value_at(p, "Fails(MyClass)/P3"), "7");
    EXPECT_EQ(r[5].note, "export data missing or outside the file");
    EXPECT_TRUE(r[5].dataMissing);
    EXPECT_FALSE(r[5].parsed || r[5].payloadOnly || r[3].dataMissing);
    // A negative serial size is no data to read, and is said so.
    EXPECT_EQ(r[6].note, "negative serial size -4");
    // Neither was read, but only the export outside the file counts as missing data; the empty one
    // carries neither mark.
    EXPECT_TRUE(r[6].notRead && r[5].notRead);
    EXPECT_FALSE(r[6].dataMissing || r[3].notRead);
    AssetDiff diff = diff_packages(nullptr, &p, std::nullopt, false);
    EXPECT_NE(std::find(diff.unparsedNotes.begin(), diff.unparsedNotes.end(),
                        "new: Negative (MyClass): negative serial size -4"),
              diff.unparsedNotes.end());
}

// Same-named objects in different outers (every function graph has its own entry node)
// keep rows of their own; only a true twin is told apart by a number, and an outer
// chain that loops ends.
TEST(ExportWalk, ExportsAreLabelledByTheirOuterPath) {
    auto w = make_writer();
    auto with_value = [&](int value) {
        auto p = w.payload();
        Bytes v;
        v.i32(value);
        p.prop("A", Type{"IntProperty"}, v).none();
        return p;
    };
    auto empty = w.payload();
    empty.none();
    const std::int32_t bp = w.add_export("Blueprint", "BP", empty);
    const std::int32_t aim = w.add_export("EdGraph", "Aim", empty, bp);
    const std::int32_t move = w.add_export("EdGraph", "Move", empty, bp);
    w.add_export("MyNode", "Entry", with_value(1), aim);
    w.add_export("MyNode", "Entry", with_value(2), move);
    w.add_export("MyClass", "Twin", with_value(3));
    w.add_export("MyClass", "Twin", with_value(4));
    // Loop is export 8 and names export 9, Back, as its outer before that one is added; Back then
    // names 8, which closes the circle.
    const std::int32_t loop = w.add_export("MyClass", "Loop", with_value(5), 9);
    w.add_export("MyClass", "Back", with_value(6), loop);
    // A label holds the outer's name but stops short of BP: Aim.Entry, not BP.Aim.Entry. The
    // second Twin gets #2 between name and class.
    EXPECT_EQ(parse_package(w.bytes()).properties, (PropertyMap{{"Aim.Entry(MyNode)/A", "1"},
                                                                 {"Back.Loop(MyClass)/A", "5"},
                                                                 {"Loop.Back(MyClass)/A", "6"},
                                                                 {"Move.Entry(MyNode)/A", "2"},
                                                                 {"Twin#2(MyClass)/A", "4"},
                                                                 {"Twin(MyClass)/A", "3"}}));
}

// Crafted tables may point every export at the same data; the walk reads at most
// twice the file's size of serial data in total instead of once per export.
TEST(ExportWalk, OverlappingRangesAreReadAtMostTwiceTheFileSize) {
    auto w = make_writer();
    auto p = w.payload();
    p.fill(4000);
    w.add_export("BlueprintGeneratedClass", "First", p);
    for (int i = 0; i < 200; ++i) {
        auto empty = w.payload();
        w.add_export("BlueprintGeneratedClass", "Copy" + std::to_string(i), empty);
    }
    // The first bytes() only gives the length; the entries are then pointed at the last 4000 bytes
    // and the package is written again. Read once per export, the 201 of them would come to 804000
    // bytes.
    auto bytes = w.bytes();
    std::int64_t offset = static_cast<std::int64_t>(bytes.size()) - 4000;
    for (auto& e : w.exports) {
        e.serialOffset = offset;
        e.serialSize = 4000;
    }
    ParsedPackage parsed = parse_package(w.bytes());
    std::uint64_t hashed = 0;
    for (const auto& r : parsed.exportRecords) hashed += r.payloadSize;
    EXPECT_LE(hashed, 2 * w.bytes().size());
    EXPECT_GT(hashed, 0u);
}

TEST(AssetClass, PickedByStemThenLargestExport) {
    std::vector<ExportEntry> e(3);
    e[0] = {"Small", "Foo_Class", 10, 0, 0, 0};
    e[1] = {"Big", "FOO", 50, 0, 0, 0};
    e[2] = {"Later", "Other", 50, 0, 0, 0};
    // The stem matches FOO in spite of the case. Without a match the largest export wins, and of
    // two with 50 bytes the later one; an empty list gives "Unknown".
    EXPECT_EQ(pick_asset_class(e, std::string("foo")), "Big");
    EXPECT_EQ(pick_asset_class(e, std::string("nothing")), "Later");
    EXPECT_EQ(pick_asset_class(e, std::nullopt), "Later");
    EXPECT_EQ(pick_asset_class({}, std::string("x")), "Unknown");
    // Without a stem match, the public standalone object directly in the package is the asset,
    // however large its compiled functions are.
    std::vector<ExportEntry> bp(4);
    bp[0] = {"Function", "Aim", 9000, 0, 0, 3};
    bp[1] = {"Blueprint", "BP_FirstPersonCharacter", 2000, 0, 0, 0};
    bp[1].objectFlags = 0x0B;
    bp[2] = {"BlueprintGeneratedClass", "BP_FirstPersonCharacter_C", 800, 0, 0, 0};
    bp[2].objectFlags = 0x09;
    bp[3] = {"BP_FirstPersonCharacter_C", "Default__BP_FirstPersonCharacter_C", 300, 0, 0, 0};
    bp[3].objectFlags = 0x3B;
    EXPECT_EQ(pick_asset_class(bp, std::string("BP_Hero")), "Blueprint");
    // With an outer the blueprint is no longer directly in the package, so size decides again and
    // Aim's 9000 bytes win. The Default__ object, flagged 0x3B, does not take its place.
    bp[1].outerIndex = 3;
    EXPECT_EQ(pick_asset_class(bp, std::string("BP_Hero")), "Function");
}

// A package saved by a cooked build that still carries its versions is refused as cooked,
// before its tables (laid out without the editor-only fields) are misread.
TEST(PackageSummary, CookedPackagesAreRefusedAsCooked) {
    for (FormatVersions v : {FormatVersions{-7, 518, 0}, FormatVersions{-8, 522, 1010}}) {
        auto w = make_writer(v);
        // The version numbers are set here, so the flag alone must lead to the cooked refusal and
        // not to the unversioned one.
        w.packageFlags = 0x80000000u;
        auto p = w.payload();
        p.none();
        w.add_export("MyClass", "Obj", p);
        EXPECT_THROW(parse_package(w.bytes()), CookedPackage) << v.ue4;
    }
}

TEST(NodeLookups, PropertiesAndNumbers) {
    RowList rows{{"N(K)/A", "  'quoted' "}, {"N(K)/B", "\"x'"}, {"N(K)/C", "+12"}, {"N(K)/D", "-"}, {"N(K)/E", "2147483648"},
                 {"N(K)/F/G", "-2147483648"}};
    // Blanks are trimmed and a matching pair of quotes removed; B opens with one kind and closes
    // with the other, so it stays as it is.
    EXPECT_EQ(find_node_property("N(K)", rows, "A"), "quoted");
    EXPECT_EQ(find_node_property("N(K)", rows, "B"), "\"x'");
    EXPECT_EQ(find_node_property("N(K)", rows, "Z"), std::nullopt);
    // A plus sign is accepted, a lone minus is no number, and 2147483648 is one above the largest
    // 32-bit value, so it gives nothing rather than wrapping. The lowest, -2147483648, still fits.
    EXPECT_EQ(find_node_int("N(K)", rows, "C"), 12);
    EXPECT_EQ(find_node_int("N(K)", rows, "D"), std::nullopt);
    EXPECT_EQ(find_node_int("N(K)", rows, "E"), std::nullopt);
    EXPECT_EQ(find_node_int("N(K)", rows, "F/G"), INT32_MIN);
    EXPECT_EQ(strip_class_suffix("BP_C_C"), "BP");
    PropertyMap map{{"N(K)/X", "5"}, {"N(K)/Y", "five"}};
    // Unlike find_node_int, this gives 0 for a missing row and for text that is not a number, so a
    // caller cannot tell either from a stored 0.
    EXPECT_EQ(find_node_row_int(map, "N(K)", "X"), 5);
    EXPECT_EQ(find_node_row_int(map, "N(K)", "Y"), 0);
    EXPECT_EQ(find_node_row_int(map, "N(K)", "W"), 0);
}

}  // namespace
}  // namespace quorvane::uasset
