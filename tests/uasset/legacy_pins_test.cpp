// Pins that editors from 4.10 to 4.12 saved as objects of their own: wires found by the package
// index that names them, flags kept, and a pin whose data was not read left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "uasset/differ.hpp"
#include "uasset/graph_nodes.hpp"
#include "uasset/package.hpp"
#include "uasset/package_writer.hpp"
#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;
using testing::make_writer;
using testing::Payload;
using testing::PackageWriter;
using testing::Type;

// One editor release: the label names the failing round in the trace, and the numbers make the
// writer use that release's layout.
struct Version {
    const char* editor;
    FormatVersions versions;
};
const Version older_editors[] = {{"4.10", {-6, 482, 0, 0}}, {"4.11", {-6, 498, 0, 0}}, {"4.12", {-6, 504, 0, 0}}};

// What a test says about one pin. The links are package indexes of other pin exports, counted from
// 1 in the order exports are added; a flag left off is not written at all.
struct LegacyPin {
    const char* name;
    bool output = false;
    std::vector<std::int32_t> linkedTo{};
    bool hidden = false;
    bool advanced = false;
};

// Builds a pin export's data as tagged properties closed by None. Beyond name and type, only what
// differs from an unlinked, unflagged input pin gets a property, so the reader has to cope with
// absent ones.
Payload pin_payload(PackageWriter& w, const LegacyPin& pin) {
    Payload p = w.payload();
    p.prop("PinName", Type{"StrProperty"}, Bytes().fstring(pin.name));
    if (pin.output) {
        // The enum value is a name, so it needs a payload tied to the writer and its name table;
        // plain bytes do for strings and integers.
        Payload direction = w.payload();
        direction.name("EGPD_Output");
        p.prop("Direction", Type{"ByteProperty", "", "", "", "", "", "EEdGraphPinDirection"}, direction);
    }
    // The struct's value is raw fields, a category, a sub-category and an object index of 0,
    // without tags or a None of its own.
    p.prop("PinType", Type{"StructProperty", "EdGraphPinType"}, Bytes().fstring("exec").fstring("").i32(0));
    if (!pin.linkedTo.empty()) {
        Bytes links;
        links.i32(static_cast<std::int32_t>(pin.linkedTo.size()));
        for (std::int32_t target : pin.linkedTo) links.i32(target);
        p.prop("LinkedTo", Type{"ArrayProperty", "", "ObjectProperty"}, links);
    }
    // A bool's value travels in the tag itself, as the last member here, so the value bytes stay
    // empty.
    if (pin.hidden) p.prop("bHidden", Type{"BoolProperty", "", "", "", "", "", "", true}, Bytes());
    if (pin.advanced) p.prop("bAdvancedView", Type{"BoolProperty", "", "", "", "", "", "", true}, Bytes());
    p.none();
    return p;
}

// Two branch nodes whose pins, as those editors name them from a counter per node, share their
// object names: the first node's "then" is wired to the second's "execute".
std::vector<std::uint8_t> same_named_pins_package(FormatVersions versions, bool lastPinUnreadable) {
    PackageWriter w = make_writer(versions);
    const std::int32_t graph = w.add_export("EdGraph", "EventGraph", w.payload().none());
    // Indexes are worked out ahead because "then" is written before the pin it links to exists.
    // The graph is export 1, so the nodes are 2 and 3, the first node's pins 4 and 5, the second's
    // 6 to 8; an export added in between would shift them.
    const std::int32_t first = graph + 1, second = graph + 2;
    const std::int32_t first_pins = graph + 3, second_pins = graph + 5;
    for (const char* node : {"K2Node_IfThenElse_0", "K2Node_IfThenElse_1"}) {
        Payload p = w.payload();
        p.prop("NodePosX", Type{"IntProperty"}, Bytes().i32(node[18] == '0' ? 0 : 300));
        w.add_export("K2Node_IfThenElse", node, p.none(), graph);
    }
    const std::vector<std::pair<std::int32_t, LegacyPin>> pins = {
        {first, {"execute"}},
        {first, {"then", true, {second_pins}}},
        {second, {"execute", false, {first_pins + 1}}},
        {second, {"self", false, {}, true}},
        {second, {"Duration", false, {}, false, true}},
    };
    std::int32_t counter[2] = {0, 0};
    // The counter starts again for the second node, so EdGraphPin_0 and EdGraphPin_1 occur under
    // both. Looked up by object name, the second node's "execute", export 6, could not be told
    // from the first node's, export 4.
    for (const auto& [node, pin] : pins) {
        w.add_export("EdGraphPin", "EdGraphPin", pin_payload(w, pin), node);
        w.exports.back().objectName = "EdGraphPin_" + std::to_string(counter[node - first]++);
        // The name was replaced after the export was added, so it must be entered in the name
        // table before bytes() writes the package.
        w.name_index(w.exports.back().objectName);
    }
    // Offset 16777216 lies far past the end of this small file, so the last pin, Duration, has a
    // table entry but no data to read.
    if (lastPinUnreadable) w.exports.back().serialOffset = 1 << 24;
    return w.bytes();
}

const GraphNode& node_named(const ParsedPackage& p, const std::string& name) {
    auto found = std::find_if(p.nodes.begin(), p.nodes.end(), [&](const GraphNode& n) { return n.name == name; });
    EXPECT_NE(found, p.nodes.end()) << name;
    return *found;
}

// Gives the first pin of that name, or null; the pointer holds only while the node's pin list is
// left unchanged.
const GraphPin* pin_named(const GraphNode& node, const std::string& name) {
    for (const auto& pin : node.pins)
        if (pin.name == name) return &pin;
    return nullptr;
}

TEST(LegacyPins, SameNamedPinsOfTwoNodesKeepTheirWires) {
    for (const auto& [editor, versions] : older_editors) {
        SCOPED_TRACE(editor);
        const ParsedPackage p = parse_package(same_named_pins_package(versions, false));
        const GraphNode& first = node_named(p, "K2Node_IfThenElse_0");
        const GraphNode& second = node_named(p, "K2Node_IfThenElse_1");
        ASSERT_NE(pin_named(first, "then"), nullptr);
        ASSERT_NE(pin_named(second, "execute"), nullptr);
        EXPECT_EQ(pin_named(first, "then")->linkedTo, (std::vector<PinRef>{{"K2Node_IfThenElse_1", "execute"}}));
        EXPECT_EQ(pin_named(second, "execute")->linkedTo, (std::vector<PinRef>{{"K2Node_IfThenElse_0", "then"}}));
        // The flags saved with the pin stand as the later layout's flag word would set them.
        EXPECT_TRUE(pin_named(second, "self")->hidden);
        EXPECT_FALSE(pin_named(second, "self")->advanced);
        EXPECT_TRUE(pin_named(second, "Duration")->advanced);
        EXPECT_FALSE(pin_named(second, "Duration")->hidden);
        EXPECT_FALSE(pin_named(first, "then")->hidden);

        // Compared with itself, the graph has its one wire, unchanged, and no node modified.
        AssetDiff diff = diff_packages(&p, &p, std::nullopt, false);
        ASSERT_EQ(diff.graphsNew.size(), 1u);
        // Both pins store the wire, one link each way, and the two must merge into one edge.
        ASSERT_EQ(diff.graphsNew[0].edges.size(), 1u);
        EXPECT_EQ(diff.graphsNew[0].edges[0].status, GraphStatus::Unchanged);
        std::vector<std::string> connected;
        for (const auto& n : diff.graphsNew[0].nodes) {
            EXPECT_EQ(n.status, GraphStatus::Unchanged) << n.name;
            for (const auto& pin : n.pins)
                if (pin.isConnected) connected.push_back(n.name + "." + pin.name);
        }
        EXPECT_EQ(connected, (std::vector<std::string>{"K2Node_IfThenElse_0.then", "K2Node_IfThenElse_1.execute"}));
        EXPECT_TRUE(diff.changes.empty());
    }
}

TEST(LegacyPins, UnreadablePinExportMarksItsNodesPinsUnread) {
    for (const auto& [editor, versions] : older_editors) {
        SCOPED_TRACE(editor);
        const ParsedPackage whole = parse_package(same_named_pins_package(versions, false));
        const ParsedPackage cut = parse_package(same_named_pins_package(versions, true));
        const GraphNode& second = node_named(cut, "K2Node_IfThenElse_1");
        // One pin export without data does not fail the whole read; the node that owns it is
        // marked instead.
        EXPECT_TRUE(second.pinsUnread);
        EXPECT_EQ(second.pins.size(), 2u);  // no pin stands for the one not read
        for (const auto& pin : second.pins) EXPECT_FALSE(pin.name.empty() || pin.category.empty()) << pin.name;
        EXPECT_FALSE(node_named(cut, "K2Node_IfThenElse_0").pinsUnread);
        // The unread pin is absent from one side only. Compared either way round, that gap must
        // not show up as a changed wire, a pin status or a row added or removed.
        for (const bool cut_is_newer : {true, false}) {
            AssetDiff diff = diff_packages(cut_is_newer ? &whole : &cut, cut_is_newer ? &cut : &whole, std::nullopt, false);
            for (const auto* graphs : {&diff.graphsOld, &diff.graphsNew})
                for (const auto& g : *graphs) {
                    for (const auto& e : g.edges) EXPECT_EQ(e.status, GraphStatus::Unchanged) << e.fromNode << "." << e.fromPin;
                    for (const auto& n : g.nodes)
                        for (const auto& pin : n.pins) EXPECT_FALSE(pin.status) << n.name << "." << pin.name;
                }
            for (const auto& row : diff.changes)
                EXPECT_TRUE(row.kind != ChangeKind::Added && row.kind != ChangeKind::Removed) << row.path;
        }
    }
}

}  // namespace
}  // namespace quorvane::uasset
