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
    EXPECT_EQ(old415.properties.size(), 30u);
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
    EXPECT_EQ(bp.properties.size(), 77u);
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
    EXPECT_EQ(p.properties.size(), 478u);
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

namespace quorvane::uasset {
namespace {

std::vector<const AssetChange*> rows_with(const AssetDiff& diff, std::string_view part) {
    std::vector<const AssetChange*> found;
    for (const auto& row : diff.changes)
        if (row.path.find(part) != std::string::npos) found.push_back(&row);
    return found;
}

std::vector<std::string> modified_nodes(const AssetDiff& diff) {
    std::vector<std::string> names;
    for (const auto& g : diff.graphsNew)
        for (const auto& n : g.nodes)
            if (n.status == GraphStatus::Modified) names.push_back(n.name);
    return names;
}

// Editors before 4.14 save every pin as an object of its own, which each save names anew
// (EdGraphPin_22354 in 4.10, EdGraphPin_71 in 4.11). Those are compared as the pins they are, by
// node and pin name, so a re-save shows no pin row; the print node is modified only for the
// EnabledState that 4.11 writes into it.
TEST(RealPackages, OlderPinsSavedAsObjectsCompareAsPins) {
    REQUIRE_UNREAL_FIXTURES();
    const ParsedPackage old410 = parse_fixture("../unreal-next/ue4.10/SimpleRefsRoot.uasset");
    const ParsedPackage new411 = parse_fixture("../unreal-versions/ue4.11/SimpleRefsRoot.uasset");
    AssetDiff resave = diff_packages(&old410, &new411, std::string("SimpleRefsRoot"), false);
    EXPECT_TRUE(rows_with(resave, "/Pins").empty()) << rows_with(resave, "/Pins").front()->path;
    EXPECT_TRUE(rows_with(resave, "EdGraphPin").empty());
    EXPECT_EQ(resave.stats.added + resave.stats.removed + resave.stats.changed, 1u);
    ASSERT_EQ(rows_with(resave, "/EnabledState").size(), 1u);
    EXPECT_EQ(modified_nodes(resave), std::vector<std::string>{"K2Node_CallFunction_2300"});
    EXPECT_EQ(pin_count(resave.graphsNew), 17u);
    for (const auto& e : resave.graphsNew[0].edges) EXPECT_EQ(e.status, GraphStatus::Unchanged);

    // Against a save that keeps its pins inside the node, the two layouts' pins pair up: no
    // pin is added or removed and no wire changes.
    const ParsedPackage new422 = parse_fixture("../unreal-versions/ue4.22/SimpleRefsRoot.uasset");
    AssetDiff upgrade = diff_packages(&new411, &new422, std::string("SimpleRefsRoot"), false);
    for (const AssetChange* row : rows_with(upgrade, "/Pins")) {
        EXPECT_EQ(row->kind, ChangeKind::Changed) << row->path;
        EXPECT_TRUE(row->path.ends_with("/DefaultValue")) << row->path;
    }
    EXPECT_TRUE(rows_with(upgrade, "EdGraphPin").empty());
    EXPECT_EQ(pin_count(upgrade.graphsOld), 17u);
    EXPECT_EQ(pin_count(upgrade.graphsNew), 17u);
    for (const auto* graphs : {&upgrade.graphsOld, &upgrade.graphsNew})
        for (const auto& g : *graphs) {
            for (const auto& e : g.edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << e.fromNode << "." << e.fromPin;
            for (const auto& n : g.nodes)
                for (const auto& pin : n.pins) EXPECT_TRUE(!pin.status || pin.status == GraphStatus::Modified) << n.name << "." << pin.name;
        }
    const auto modified = modified_nodes(upgrade);
    EXPECT_EQ(std::count(modified.begin(), modified.end(), "K2Node_CallFunction_2300"), 0);
}

// An array of structs saved with its elements as tagged lists (4.11) and with the struct named
// once (4.15) gives the same element rows: the variable is neither added nor removed.
TEST(RealPackages, ArrayOfStructsReadsAlikeInBothLayouts) {
    REQUIRE_UNREAL_FIXTURES();
    const ParsedPackage old411 = parse_fixture("../unreal-versions/ue4.11/SimpleRefsGraphRef.uasset");
    const ParsedPackage new415 = parse_fixture("ue4.15/SimpleRefsGraphRef.uasset");
    AssetDiff diff = diff_packages(&old411, &new415, std::string("SimpleRefsGraphRef"), false);
    const auto var = rows_with(diff, "/NewVariables[Var]");
    for (const AssetChange* row : var) EXPECT_NE(row->path, "SimpleRefsGraphRef(Blueprint)/NewVariables[Var]") << row->path;
    EXPECT_EQ(value_at(new415, "SimpleRefsGraphRef(Blueprint)/NewVariables[0]/VarName"),
              value_at(old411, "SimpleRefsGraphRef(Blueprint)/NewVariables[0]/VarName"));
    // Only the field 4.15 added to a variable's description is new.
    ASSERT_EQ(var.size(), 1u);
    EXPECT_EQ(var[0]->path, "SimpleRefsGraphRef(Blueprint)/NewVariables[Var]/ReplicationCondition");
}

// A material whose export data was not there (its .uexp left behind): its nodes stand marked as
// not read, and neither a pin nor a wire of theirs shows as removed or added.
TEST(RealPackages, MaterialWithoutItsExportDataShowsNoPinOrWireChange) {
    REQUIRE_UNREAL_FIXTURES();
    const auto bytes = read_fixture("ue4.27/TestMaterial.uasset");
    const ParsedPackage whole = parse_package(bytes);
    std::int64_t first_data = static_cast<std::int64_t>(bytes.size());
    for (const auto& e : whole.exports) first_data = std::min(first_data, e.serialOffset);
    const ParsedPackage cut = parse_package(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + first_data));
    for (const bool newer_is_cut : {true, false}) {
        AssetDiff diff = diff_packages(newer_is_cut ? &whole : &cut, newer_is_cut ? &cut : &whole, std::string("TestMaterial"), false);
        EXPECT_TRUE(rows_with(diff, "/Pins[").empty()) << rows_with(diff, "/Pins[").front()->path;
        EXPECT_EQ(diff.stats.added + diff.stats.removed, 0u);
        EXPECT_FALSE(diff.notRead.empty());
        std::size_t edges = 0, marked = 0;
        for (const auto* graphs : {&diff.graphsOld, &diff.graphsNew})
            for (const auto& g : *graphs) {
                for (const auto& e : g.edges) {
                    ++edges;
                    EXPECT_EQ(e.status, GraphStatus::Unchanged) << e.fromNode << " -> " << e.toPin;
                }
                for (const auto& n : g.nodes) {
                    marked += n.notRead;
                    EXPECT_NE(n.status, GraphStatus::Removed) << n.name;
                    EXPECT_NE(n.status, GraphStatus::Added) << n.name;
                    for (const auto& pin : n.pins) EXPECT_FALSE(pin.status) << n.name << "." << pin.name;
                }
            }
        for (const auto& g : diff.graphs)
            for (const auto& e : g.edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << e.fromNode << " -> " << e.toPin;
        EXPECT_GT(edges, 0u);
        EXPECT_GT(marked, 0u);
    }
}

// A package saved with a file version above the newest this reader knows is read as the newest
// known layout, and the diff says that its values may be misread.
TEST(RealPackages, NewerThanKnownFileVersionIsNoted) {
    REQUIRE_UNREAL_FIXTURES();
    struct Case {
        const char* file;
        std::size_t offset;  // of the version in the summary
        std::int32_t version;
        const char* note;
    } cases[] = {
        {"ue4.27/TestActorBP.uasset", 12, 600,
         "new: saved with file version 600, newer than the newest this reader knows (522): values may be misread"},
        {"ue5.7/BP_FirstPersonCharacter.uasset", 16, 1100,
         "new: saved with file version 1100, newer than the newest this reader knows (1018): values may be misread"},
    };
    for (const auto& c : cases) {
        auto bytes = read_fixture(c.file);
        const ParsedPackage known = parse_package(bytes);
        EXPECT_TRUE(diff_packages(&known, &known, std::nullopt, false).unparsedNotes.empty()) << c.file;
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.version) >> (8 * i));
        const ParsedPackage newer = parse_package(bytes);
        EXPECT_EQ(newer.properties, known.properties) << c.file;
        AssetDiff diff = diff_packages(&known, &newer, std::nullopt, false);
        ASSERT_FALSE(diff.unparsedNotes.empty()) << c.file;
        EXPECT_EQ(diff.unparsedNotes[0], c.note);
        // The views' banner reads the version from the summary.
        EXPECT_EQ(diff.exportsSummary.newNewerVersion, c.version) << c.file;
        EXPECT_EQ(diff.exportsSummary.oldNewerVersion, 0) << c.file;
        EXPECT_EQ(diff_packages(&newer, &known, std::nullopt, false).exportsSummary.oldNewerVersion, c.version) << c.file;
    }
}

// The wires of a graph as pairs of node and pin names.
std::set<std::string> wires_of(const ParsedPackage& p) {
    std::set<std::string> wires;
    for (const auto& n : p.nodes)
        for (const auto& pin : n.pins)
            for (const auto& link : pin.linkedTo) wires.insert(n.name + "." + pin.name + " - " + link.node + "." + link.pin);
    return wires;
}

// The offset of the export table's name "EdGraphPin_{n}" (name index, n + 1): the one place where
// a shared name index stands before that number for every pin export.
std::vector<std::size_t> pin_name_offsets(const std::vector<std::uint8_t>& bytes, const std::vector<std::int32_t>& numbers) {
    auto i32_at = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        return static_cast<std::int32_t>(v);
    };
    auto occurrences = [&](std::int32_t index, std::int32_t number) {
        std::vector<std::size_t> found;
        for (std::size_t at = 0; at + 8 <= bytes.size(); ++at)
            if (i32_at(at) == index && i32_at(at + 4) == number) found.push_back(at + 4);
        return found;
    };
    for (std::size_t at = 4; at + 4 <= bytes.size(); ++at) {
        if (i32_at(at) != numbers[0]) continue;
        const std::int32_t index = i32_at(at - 4);
        std::vector<std::size_t> offsets;
        for (std::int32_t number : numbers)
            if (auto found = occurrences(index, number); found.size() == 1) offsets.push_back(found[0]);
        if (offsets.size() == numbers.size()) return offsets;
    }
    return {};
}

// Those editors name pins from a counter, so two nodes may own pins of one object name. Every pin
// of the real packages is renamed in turn to a pin name of another node: the wires stay as they
// were, and the graph compared with the unedited one shows no wire or node change.
TEST(RealPackages, OlderPinsWithAnotherNodesPinNameKeepTheirWires) {
    REQUIRE_UNREAL_FIXTURES();
    for (const char* file : {"../unreal-next/ue4.10/SimpleRefsRoot.uasset", "../unreal-versions/ue4.11/SimpleRefsRoot.uasset"}) {
        SCOPED_TRACE(file);
        const auto bytes = read_fixture(file);
        const ParsedPackage original = parse_package(bytes);
        std::vector<std::size_t> pins;
        std::vector<std::int32_t> numbers;
        for (std::size_t i = 0; i < original.exports.size(); ++i) {
            const auto& name = original.exports[i].objectName;
            if (original.exports[i].className != "EdGraphPin" || !name.starts_with("EdGraphPin_")) continue;
            pins.push_back(i);
            numbers.push_back(std::stoi(name.substr(11)) + 1);
        }
        ASSERT_GT(pins.size(), 10u);
        const auto offsets = pin_name_offsets(bytes, numbers);
        ASSERT_EQ(offsets.size(), pins.size());
        const auto wires = wires_of(original);
        ASSERT_EQ(wires.size(), 6u);  // three wires, from both ends
        std::size_t renamed = 0;
        for (std::size_t k = 0; k < pins.size(); ++k) {
            const auto owner = original.exports[pins[k]].outerIndex;
            auto other = std::find_if(pins.begin(), pins.end(), [&](std::size_t i) { return original.exports[i].outerIndex != owner; });
            ASSERT_NE(other, pins.end());
            auto edited = bytes;
            for (int b = 0; b < 4; ++b)
                edited[offsets[k] + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(numbers[other - pins.begin()]) >> (8 * b));
            const ParsedPackage p = parse_package(edited);
            ASSERT_EQ(p.exports[pins[k]].objectName, original.exports[*other].objectName);
            EXPECT_EQ(wires_of(p), wires) << p.exports[pins[k]].label;
            AssetDiff diff = diff_packages(&original, &p, std::string("SimpleRefsRoot"), false);
            for (const auto& g : diff.graphsNew) {
                for (const auto& e : g.edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << e.fromNode << "." << e.fromPin;
                for (const auto& n : g.nodes) EXPECT_EQ(n.status, GraphStatus::Unchanged) << p.exports[pins[k]].label << " " << n.name;
            }
            ++renamed;
        }
        EXPECT_EQ(renamed, pins.size());
    }
}

}  // namespace
}  // namespace quorvane::uasset
