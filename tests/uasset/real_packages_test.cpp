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
    // Aim's and Move's K2Node_FunctionEntry_0 keep 7 rows each.
    EXPECT_EQ(p.properties.size(), 492u);
    expect_every_export_decoded(p);
    // Its editor saves the graph's view offset as a slate vector of two floats.
    EXPECT_EQ(value_at(p, "BP_FirstPersonCharacter(Blueprint)/LastEditedDocuments[0]/SavedViewOffset").rfind(
                  "DeprecateSlateVector2D(", 0),
              0u);
    EXPECT_FALSE(has_undecoded_value(p));
    EXPECT_EQ(graph_names(p), (std::set<std::string>{"EventGraph", "Aim", "Move", "UserConstructionScript"}));
    // Its soft object path list stores sub-paths without a terminator.
    EXPECT_EQ(value_at(p, "BP_FirstPersonCharacter(Blueprint)/LastEditedDocuments[0]/EditedObjectPath").rfind(
                  "/Game/FirstPerson/Blueprints/BP_FirstPersonCharacter.BP_FirstPersonCharacter:", 0),
              0u);
}

std::size_t pin_count(const std::vector<SideGraph>& graphs) {
    std::size_t pins = 0;
    for (const auto& g : graphs)
        for (const auto& n : g.nodes) pins += n.pins.size();
    return pins;
}

const SideNode* side_node(const std::vector<SideGraph>& graphs, const std::string& graph, const std::string& node) {
    for (const auto& g : graphs)
        if (g.name == graph)
            for (const auto& n : g.nodes)
                if (n.name == node) return &n;
    return nullptr;
}

// Every function graph has its own K2Node_FunctionEntry_0: a change to Aim's shows as Aim's,
// and Move's stays unchanged.
TEST(RealPackages, Ue57ChangeToOneOfTwoSameNamedEntryNodesShows) {
    REQUIRE_UNREAL_FIXTURES();
    auto bytes = read_fixture("ue5.7/BP_FirstPersonCharacter.uasset");
    const ParsedPackage before = parse_package(bytes);
    const ExportEntry* aim = nullptr;
    for (const auto& e : before.exports)
        if (e.label == "Aim.K2Node_FunctionEntry_0(K2Node_FunctionEntry)") aim = &e;
    ASSERT_NE(aim, nullptr);
    // ExtraFlags 201457664, patched inside the Aim entry's serial range.
    const std::uint8_t flags[4] = {0x00, 0x00, 0x02, 0x0C};
    auto begin = bytes.begin() + aim->serialOffset;
    auto at = std::search(begin, begin + aim->serialSize, std::begin(flags), std::end(flags));
    ASSERT_NE(at, begin + aim->serialSize);
    at[0] = 0x01;
    const ParsedPackage after = parse_package(bytes);

    AssetDiff diff = diff_packages(&before, &after, std::string("BP_FirstPersonCharacter"), false);
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(diff.changes[0].path, "Aim.K2Node_FunctionEntry_0(K2Node_FunctionEntry)/ExtraFlags");
    EXPECT_EQ(diff.changes[0].oldValue, "201457664");
    EXPECT_EQ(diff.changes[0].newValue, "201457665");
    const SideNode* changed = side_node(diff.graphsNew, "Aim", "K2Node_FunctionEntry_0");
    const SideNode* same = side_node(diff.graphsNew, "Move", "K2Node_FunctionEntry_0");
    ASSERT_TRUE(changed && same);
    EXPECT_EQ(changed->status, GraphStatus::Modified);
    EXPECT_EQ(changed->path, "Aim.K2Node_FunctionEntry_0");
    EXPECT_EQ(same->status, GraphStatus::Unchanged);
}

// A package whose export data is not there (its .uexp left behind, or the file cut short)
// names every export it could not read and counts them, instead of showing their rows removed
// as if that were the change.
TEST(RealPackages, MissingExportDataIsNamedAndCounted) {
    REQUIRE_UNREAL_FIXTURES();
    const auto bytes = read_fixture("ue5.7/BP_FirstPersonCharacter.uasset");
    const ParsedPackage whole = parse_package(bytes);
    std::int64_t first_data = static_cast<std::int64_t>(bytes.size());
    for (const auto& e : whole.exports) first_data = std::min(first_data, e.serialOffset);
    const std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + first_data);
    const std::vector<std::uint8_t> exports_part(bytes.begin() + first_data, bytes.end());
    // The editor's split form: the export data in a .uexp appended to the header reads alike.
    EXPECT_EQ(parse_package(header, &exports_part).properties, whole.properties);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint64_t missing;
    } cases[] = {
        {"without its .uexp", header, 69},
        {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + whole.exports[40].serialOffset + 10), 29},
    };
    for (const auto& c : cases) {
        const ParsedPackage cut = parse_package(c.bytes);
        AssetDiff diff = diff_packages(&whole, &cut, std::string("BP_FirstPersonCharacter"), false);
        EXPECT_EQ(diff.exportsSummary.newDataMissing, c.missing) << c.name;
        EXPECT_EQ(diff.exportsSummary.oldDataMissing, 0u) << c.name;
        ASSERT_FALSE(diff.unparsedNotes.empty()) << c.name;
        EXPECT_NE(diff.unparsedNotes[0].find("export data missing or outside the file"), std::string::npos)
            << c.name << ": " << diff.unparsedNotes[0];
        // A new asset that cannot be read says so too.
        AssetDiff added = diff_packages(nullptr, &cut, std::string("BP_FirstPersonCharacter"), false);
        EXPECT_EQ(added.exportsSummary.newDataMissing, c.missing) << c.name;
    }
}

// What one side did not read is no change: the cut-short or .uexp-less side's exports have no
// rows, their nodes stand marked at the other side's place instead of removed, the wires and
// pins that reach them are not compared, and the asset stays a Blueprint under another name.
TEST(RealPackages, ExportsOneSideDidNotReadShowNoChanges) {
    REQUIRE_UNREAL_FIXTURES();
    const auto bytes = read_fixture("ue5.7/BP_FirstPersonCharacter.uasset");
    const ParsedPackage whole = parse_package(bytes);
    std::int64_t first_data = static_cast<std::int64_t>(bytes.size());
    for (const auto& e : whole.exports) first_data = std::min(first_data, e.serialOffset);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"without its .uexp", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + first_data)},
        {"cut to 100,000 bytes", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100'000)},
    };
    for (const auto& [name, cut_bytes] : cases) {
        const ParsedPackage cut = parse_package(cut_bytes);
        for (const bool newer_is_cut : {true, false}) {
            const ParsedPackage* a = newer_is_cut ? &whole : &cut;
            const ParsedPackage* b = newer_is_cut ? &cut : &whole;
            AssetDiff diff = diff_packages(a, b, std::string("BP_Hero"), false);
            EXPECT_EQ(diff.assetClass, "Blueprint") << name;
            EXPECT_EQ(diff.stats.removed, 0u) << name;
            EXPECT_EQ(diff.stats.added, 0u) << name;
            for (const auto& row : diff.changes) {
                EXPECT_EQ(row.path.find("pin:"), std::string::npos) << name << ": " << row.path;
                EXPECT_NE(row.kind, ChangeKind::Removed) << name << ": " << row.path;
            }
            ASSERT_FALSE(diff.notRead.empty()) << name;
            for (const auto& e : diff.notRead) EXPECT_TRUE(newer_is_cut ? e.newSide && !e.oldSide : e.oldSide && !e.newSide);
            const auto& cut_graphs = newer_is_cut ? diff.graphsNew : diff.graphsOld;
            std::size_t marked = 0;
            for (const auto* graphs : {&diff.graphsOld, &diff.graphsNew})
                for (const auto& g : *graphs) {
                    for (const auto& n : g.nodes) {
                        EXPECT_TRUE(n.status == GraphStatus::Unchanged || n.status == GraphStatus::Modified)
                            << name << " " << n.name;
                        for (const auto& pin : n.pins) EXPECT_FALSE(pin.status) << name << " " << n.name << "." << pin.name;
                        if (n.notRead) {
                            ++marked;
                            EXPECT_EQ(graphs, &cut_graphs);
                        }
                    }
                    for (const auto& e : g.edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << name << " " << e.fromNode;
                }
            EXPECT_GT(marked, 0u) << name;
            // A marked node stands where the side that read it has it.
            const SideNode* entry = side_node(cut_graphs, "Aim", "K2Node_FunctionEntry_0");
            const SideNode* read = side_node(newer_is_cut ? diff.graphsOld : diff.graphsNew, "Aim", "K2Node_FunctionEntry_0");
            ASSERT_TRUE(entry && read) << name;
            EXPECT_TRUE(entry->notRead);
            EXPECT_EQ(std::pair(entry->posX, entry->posY), std::pair(read->posX, read->posY));
        }
    }
}

// Parser notes name an export by its outer path, as its change rows do: the two
// K2Node_FunctionEntry_0 of Aim and Move are told apart.
TEST(RealPackages, ParserNotesNameTheQualifiedExport) {
    REQUIRE_UNREAL_FIXTURES();
    const auto bytes = read_fixture("ue5.7/BP_FirstPersonCharacter.uasset");
    const ParsedPackage cut = parse_package(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100'000));
    AssetDiff diff = diff_packages(nullptr, &cut, std::string("BP_FirstPersonCharacter"), false);
    auto has_note = [&](const std::string& text) {
        return std::find(diff.unparsedNotes.begin(), diff.unparsedNotes.end(), text) != diff.unparsedNotes.end();
    };
    EXPECT_TRUE(has_note("new: Aim.K2Node_FunctionEntry_0 (K2Node_FunctionEntry): export data missing or outside the file"));
    EXPECT_TRUE(has_note("new: Move.K2Node_FunctionEntry_0 (K2Node_FunctionEntry): export data missing or outside the file"));
}

// The same Blueprint saved by 4.16 and 4.22, and by 4.18 and 4.27: the pins of every engine
// version are read, so an upgrade adds no pin and changes no wire, and the soft reference that
// 4.16 saved as a string reads as the path 4.22 saves.
TEST(RealPackages, UpgradedBlueprintsKeepTheirPinsAndSoftReferences) {
    REQUIRE_UNREAL_FIXTURES();
    const std::pair<const char*, const char*> upgrades[] = {
        {"../unreal-versions/ue4.16/SimpleRefsRoot.uasset", "../unreal-versions/ue4.22/SimpleRefsRoot.uasset"},
        {"../unreal-next/ue4.18/SimpleRefsRoot.uasset", "../unreal-versions/ue4.27/SimpleRefsRoot.uasset"},
    };
    for (const auto& [from, to] : upgrades) {
        const ParsedPackage a = parse_fixture(from);
        const ParsedPackage b = parse_fixture(to);
        AssetDiff diff = diff_packages(&a, &b, std::string("SimpleRefsRoot"), false);
        EXPECT_EQ(pin_count(diff.graphsOld), 17u) << from;
        EXPECT_EQ(pin_count(diff.graphsNew), 17u) << to;
        EXPECT_EQ(diff.exportsSummary.oldPinsUnread + diff.exportsSummary.newPinsUnread, 0u) << from;
        for (const auto& row : diff.changes) {
            if (row.path.find("/Pins[") == std::string::npos) continue;
            EXPECT_EQ(row.kind, ChangeKind::Changed) << from << ": " << row.path;
            EXPECT_NE(row.path.find("/DefaultValue"), std::string::npos) << from << ": " << row.path;
        }
        for (const auto* graphs : {&diff.graphsOld, &diff.graphsNew}) {
            ASSERT_EQ(graphs->size(), 1u) << from;
            EXPECT_EQ((*graphs)[0].edges.size(), 3u) << from;
            for (const auto& e : (*graphs)[0].edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << from;
            for (const auto& n : (*graphs)[0].nodes) {
                EXPECT_NE(n.status, GraphStatus::Added) << from << " " << n.name;
                for (const auto& pin : n.pins) EXPECT_TRUE(!pin.status || pin.status == GraphStatus::Modified) << n.name;
            }
        }
        EXPECT_EQ(value_at(a, "Default__SimpleRefsRoot_C(SimpleRefsRoot_C)/VarSoft"),
                  value_at(b, "Default__SimpleRefsRoot_C(SimpleRefsRoot_C)/VarSoft"));
    }
}

// Soft references of editors before 4.18 are engine strings, read as the path they hold.
TEST(RealPackages, Ue410SoftReferencesReadAsTheirPaths) {
    REQUIRE_UNREAL_FIXTURES();
    for (const char* file : {"../unreal-next/ue4.10/SimpleRefsRoot.uasset", "../unreal-versions/ue4.16/SimpleRefsRoot.uasset"})
        EXPECT_EQ(value_at(parse_fixture(file), "Default__SimpleRefsRoot_C(SimpleRefsRoot_C)/VarSoft"),
                  "/Game/SimpleRefs/SimpleRefsSoftRef.SimpleRefsSoftRef_C")
            << file;
}

// Editors before 4.19 save a pin's empty texts without their flag, and before 4.14 every pin
// as an object of its own; both read to the pins and wires later editors save.
TEST(RealPackages, OlderBlueprintsReadTheirPins) {
    REQUIRE_UNREAL_FIXTURES();
    for (const char* file : {"../unreal-next/ue4.18/SimpleRefsRoot.uasset", "../unreal-next/ue4.10/SimpleRefsRoot.uasset"}) {
        const ParsedPackage p = parse_fixture(file);
        AssetDiff diff = diff_packages(nullptr, &p, std::string("SimpleRefsRoot"), false);
        ASSERT_EQ(diff.graphsNew.size(), 1u) << file;
        EXPECT_EQ(pin_count(diff.graphsNew), 17u) << file;
        EXPECT_EQ(diff.graphsNew[0].edges.size(), 3u) << file;
        for (const auto& n : diff.graphsNew[0].nodes) EXPECT_FALSE(n.pinsUnread) << file << " " << n.name;
        const SideNode* branch = side_node(diff.graphsNew, "EventGraph", "K2Node_IfThenElse_3");
        ASSERT_NE(branch, nullptr) << file;
        std::vector<std::string> names;
        for (const auto& pin : branch->pins) names.push_back(pin.name);
        EXPECT_EQ(names, (std::vector<std::string>{"execute", "Condition", "then", "else"})) << file;
    }
    // Saved again by the newer editor, the graph gains no pin and loses none.
    const ParsedPackage old410 = parse_fixture("../unreal-next/ue4.10/SimpleRefsRoot.uasset");
    const ParsedPackage new418 = parse_fixture("../unreal-next/ue4.18/SimpleRefsRoot.uasset");
    AssetDiff upgrade = diff_packages(&old410, &new418, std::string("SimpleRefsRoot"), false);
    for (const auto* sides : {&upgrade.graphsOld, &upgrade.graphsNew})
        for (const auto& g : *sides)
            for (const auto& n : g.nodes) {
                EXPECT_NE(n.status, GraphStatus::Added) << n.name;
                EXPECT_NE(n.status, GraphStatus::Removed) << n.name;
                for (const auto& pin : n.pins)
                    EXPECT_TRUE(!pin.status || pin.status == GraphStatus::Modified) << n.name << "." << pin.name;
            }
    for (const auto& e : upgrade.graphsNew[0].edges) EXPECT_EQ(e.status, GraphStatus::Unchanged);
}

// 4.10 saves each element of an array of structs as a tagged property list of its own.
TEST(RealPackages, Ue410ArraysOfStructsRead) {
    REQUIRE_UNREAL_FIXTURES();
    const ParsedPackage p = parse_fixture("../unreal-next/ue4.10/SimpleRefsRoot.uasset");
    EXPECT_FALSE(has_undecoded_value(p));
    EXPECT_EQ(value_at(p, "SimpleRefsRoot(Blueprint)/NewVariables[1]/VarName"), "VarSoft");
    EXPECT_EQ(value_at(p, "SimpleRefsRoot(Blueprint)/LastEditedDocuments[0]/SavedViewOffset"), "Vector2D(486, 53)");
    EXPECT_EQ(value_at(p, "EventGraph.K2Node_GetClassDefaults_1(K2Node_GetClassDefaults)/ShowPinForProperties[0]/PropertyName"),
              "Var");
}

}  // namespace
}  // namespace quorvane::uasset
