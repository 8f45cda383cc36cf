// Packages saved by the Unreal Editor of several engine versions, read in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "uasset/differ.hpp"
#include "uasset/package.hpp"
#include "uasset/test_helpers.hpp"
#include "uasset/unreal_fixtures.hpp"

namespace quorvane::uasset {
namespace {

using testing::read_fixture;
using testing::value_at;

ParsedPackage parse_fixture(const std::string& relative) {
    auto bytes = read_fixture(relative);
    EXPECT_FALSE(bytes.empty()) << relative;
    return parse_package(bytes);
}

// Every export that holds tagged properties read to its end.
void expect_every_export_decoded(const ParsedPackage& p) {
    for (const auto& r : p.exportRecords)
        EXPECT_TRUE(r.parsed || r.payloadOnly) << r.name << "(" << r.className << "): " << r.note;
}

bool has_undecoded_value(const ParsedPackage& p) {
    return std::any_of(p.properties.begin(), p.properties.end(),
                       [](const auto& row) { return row.second.find("undecoded>") != std::string::npos; });
}

std::set<std::string> graph_names(const ParsedPackage& p) {
    std::set<std::string> names;
    for (const auto& n : p.nodes) names.insert(n.graph);
    return names;
}

// The same Blueprint saved by UE 4.15, whose export table stores serial sizes and
// offsets in 32 bits, and by UE 4.18.
TEST(RealPackages, Ue415ExportsDecodeLikeTheSameAssetFrom418) {
    REQUIRE_UNREAL_FIXTURES();
    ParsedPackage old415 = parse_fixture("ue4.15/SimpleRefsGraphRef.uasset");
    ParsedPackage new418 = parse_fixture("ue4.18/SimpleRefsGraphRef.uasset");
    EXPECT_EQ(old415.fileVersionUe4, 510);
    ASSERT_EQ(old415.exports.size(), 7u);
    expect_every_export_decoded(old415);
    for (const auto& e : old415.exports) EXPECT_GT(e.serialSize, 0) << e.objectName;
    EXPECT_EQ(old415.properties.size(), 32u);
    // The asset did not change between the two saves, so both read alike.
    EXPECT_EQ(old415.properties, new418.properties);
    EXPECT_EQ(value_at(old415, "SimpleRefsGraphRef(Blueprint)/UbergraphPages[0]"), "'EventGraph'");
    // Both store a pin type's category as an engine string.
    EXPECT_EQ(value_at(new418, "SimpleRefsGraphRef(Blueprint)/NewVariables[0]/VarType/PinCategory"), "bool");
    EXPECT_FALSE(has_undecoded_value(new418));
}

// From UE 5.1 on, soft object references are indices into the summary's list.
TEST(RealPackages, Ue54SoftReferencesReadAsTheirPaths) {
    REQUIRE_UNREAL_FIXTURES();
    ParsedPackage p = parse_fixture("ue5.4/SimpleRefsGraphRef.uasset");
    EXPECT_EQ(value_at(p, "SimpleRefsGraphRef(Blueprint)/LastEditedDocuments[0]/EditedObjectPath"),
              "/Game/SimpleRefs/SimpleRefsGraphRef.SimpleRefsGraphRef:EventGraph");
    EXPECT_FALSE(has_undecoded_value(p));
    expect_every_export_decoded(p);
    ParsedPackage soft = parse_fixture("ue5.4/SimpleRefsSoftRef.uasset");
    EXPECT_FALSE(has_undecoded_value(soft));
    expect_every_export_decoded(soft);
}

// The second revision is the first with its soft object path list entry pointed at
// another graph (same length, so every offset stays). Its only soft reference sits in
// the editor's LastEditedDocuments, which a diff shows when editor-internal rows are asked for.
TEST(RealPackages, Ue54ChangedSoftReferenceShowsInTheDiff) {
    REQUIRE_UNREAL_FIXTURES();
    auto bytes = read_fixture("ue5.4/SimpleRefsGraphRef.uasset");
    const std::string sub_path("\x0b\0\0\0EventGraph\0", 15);
    std::string text(bytes.begin(), bytes.end());
    const auto at = text.rfind(sub_path);  // the list comes after the name table
    ASSERT_NE(at, std::string::npos);
    auto changed = bytes;
    std::copy_n("OtherGraph", 10, changed.begin() + static_cast<std::ptrdiff_t>(at + 4));

    ParsedPackage before = parse_package(bytes), after = parse_package(changed);
    EXPECT_EQ(diff_packages(&before, &after, std::string("SimpleRefsGraphRef"), false).stats.ignored, 1u);
    AssetDiff diff = diff_packages(&before, &after, std::string("SimpleRefsGraphRef"), true);
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(diff.changes[0].path, "SimpleRefsGraphRef(Blueprint)/LastEditedDocuments[0]/EditedObjectPath");
    EXPECT_EQ(diff.changes[0].oldValue, "/Game/SimpleRefs/SimpleRefsGraphRef.SimpleRefsGraphRef:EventGraph");
    EXPECT_EQ(diff.changes[0].newValue, "/Game/SimpleRefs/SimpleRefsGraphRef.SimpleRefsGraphRef:OtherGraph");
}

TEST(RealPackages, Ue427ReadsAsBefore) {
    REQUIRE_UNREAL_FIXTURES();
    ParsedPackage bp = parse_fixture("ue4.27/TestActorBP.uasset");
    EXPECT_EQ(bp.exports.size(), 14u);
    EXPECT_EQ(bp.properties.size(), 80u);
    expect_every_export_decoded(bp);
    std::vector<std::string> titles;
    for (const auto& n : bp.nodes) titles.push_back(n.title.value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"Event BeginPlay", "Event ActorBeginOverlap", "Event Tick",
                                                "UserConstructionScript"}));

    ParsedPackage material = parse_fixture("ue4.27/TestMaterial.uasset");
    expect_every_export_decoded(material);
    AssetDiff diff = diff_packages(nullptr, &material, std::string("TestMaterial"), false);
    ASSERT_EQ(diff.graphs.size(), 1u);
    ASSERT_EQ(diff.graphs[0].edges.size(), 1u);
    const GraphEdge& edge = diff.graphs[0].edges[0];
    EXPECT_EQ(edge.fromNode, "MaterialExpressionConstant3Vector_0");
    EXPECT_EQ(edge.fromPin, "Out");
    EXPECT_EQ(edge.toNode, "TestMaterial");
    EXPECT_EQ(edge.toPin, "BaseColor");
}

TEST(RealPackages, Ue57ReadsAsBefore) {
    REQUIRE_UNREAL_FIXTURES();
    ParsedPackage p = parse_fixture("ue5.7/BP_FirstPersonCharacter.uasset");
    EXPECT_EQ(p.exports.size(), 69u);
    EXPECT_EQ(p.properties.size(), 485u);
    expect_every_export_decoded(p);
    EXPECT_EQ(graph_names(p), (std::set<std::string>{"EventGraph", "Aim", "Move", "UserConstructionScript"}));
    // Its soft object path list stores sub-paths without a terminator.
    EXPECT_EQ(value_at(p, "BP_FirstPersonCharacter(Blueprint)/LastEditedDocuments[0]/EditedObjectPath").rfind(
                  "/Game/FirstPerson/Blueprints/BP_FirstPersonCharacter.BP_FirstPersonCharacter:", 0),
              0u);
}

}  // namespace
}  // namespace quorvane::uasset
