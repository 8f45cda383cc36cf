/*
 * Checks how node exports become graph nodes with titles, pins and links. Most tests write a whole
 * package in memory, parse it and inspect the nodes, which covers the path from bytes to resolved
 * links. Others call the pin reader on a bare pin list, or the node reader on property rows alone,
 * to reach rules and limits that are awkward to set up in a full package. Exports refer to each
 * other by number, counted from 1 in the order they are added, while negative numbers mean
 * imports, so the order of the add calls matters throughout.
 */
#include "uasset/graph_nodes.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "uasset/graph_writer.hpp"
#include "uasset/test_helpers.hpp"

namespace quorvane::uasset {
namespace {

using testing::Bytes;
using testing::make_writer;
using testing::node_payload;
using testing::PinSpec;
using testing::Payload;
using testing::Type;

Bytes int_value(std::int32_t v) {
    Bytes b;
    b.i32(v);
    return b;
}

// Pins written by hand and the reader called directly must be given the same layout, or the bytes
// will not line up.
constexpr PinLayout ue4_first{24, false, true};

TEST(GraphPins, LayoutsAreTriedUntilOneReadsCleanly) {
    // A UE4 package whose pins use the UE5 layout: the first candidates fail, a later one is clean.
    auto w = make_writer();
    auto first = w.payload();
    first.none();
    w.add_export("Blueprint", "BP", first);
    // Differs from `ue4_first` in all three fields, so a reader that settled for that layout would
    // not get these pins right.
    PinLayout ue5_layout{28, true, false};
    // The node is told that it is export 2, because the Blueprint above took number 1. Each pin
    // names its owner by that number, and it has to match the real position.
    auto p = node_payload(w, 2, {{"execute", 0x10}, {"then", 0x20, 1}}, ue5_layout);
    w.add_export("K2Node_CallFunction", "Node_A", p, 0);
    ParsedPackage parsed = parse_package(w.bytes());
    ASSERT_EQ(parsed.nodes.size(), 1u);
    EXPECT_EQ(parsed.exportRecords[1].nodeTail, NodeTail::Clean);
    ASSERT_EQ(parsed.nodes[0].pins.size(), 2u);
    EXPECT_EQ(parsed.nodes[0].pins[1].name, "then");
    EXPECT_EQ(parsed.nodes[0].pins[1].direction, PinDirection::Output);
    // The pin bytes were consumed as pins, so none of them may be left over as native data.
    EXPECT_EQ(parsed.exportRecords[1].nativeTailSize, 0u);
}

// UE 4.18 and older store pin names and categories as engine strings; the framework
// custom version in the summary says which form a package uses.
TEST(GraphPins, NamesAreEngineStringsBeforeTheFNameForm) {
    // The expectations are the same for each framework version: only the stored form of the names
    // varies, never the pins that come out.
    for (std::int32_t framework : {0, 30, 31}) {
        auto w = make_writer({-7, 514, 0, framework});
        auto graph = w.payload();
        graph.none();
        const std::int32_t graph_ref = w.add_export("EdGraph", "EventGraph", graph);
        // The link names export 3 and pin id 0x20 before that export is added. It resolves because
        // the graph is 1, this event 2 and the call node 3.
        auto a = node_payload(w, 2, {{"then", 0x10, 1, "exec", "", {{3, 0x20}}}}, ue4_first);
        w.add_export("K2Node_Event", "K2Node_Event_0", a, graph_ref);
        auto b = node_payload(w, 3, {{"execute", 0x20, 0, "exec", "", {{2, 0x10}}}, {"Duration", 0x30, 0, "real", "0.2"}},
                              ue4_first);
        w.add_export("K2Node_CallFunction", "K2Node_CallFunction_0", b, graph_ref);
        ParsedPackage parsed = parse_package(w.bytes());
        ASSERT_EQ(parsed.nodes.size(), 2u) << framework;
        EXPECT_EQ(parsed.exportRecords[1].nodeTail, NodeTail::Clean) << framework;
        ASSERT_EQ(parsed.nodes[1].pins.size(), 2u) << framework;
        EXPECT_EQ(parsed.nodes[1].pins[1].name, "Duration");
        EXPECT_EQ(parsed.nodes[1].pins[1].category, "real");
        EXPECT_EQ(parsed.nodes[1].pins[1].defaultValue, "0.2");
        EXPECT_EQ(parsed.nodes[0].pins[0].linkedTo, (std::vector<PinRef>{{"K2Node_CallFunction_0", "execute"}}));
    }
}

TEST(GraphPins, ReaderRules) {
    testing::ContextFixture f({-7, 522, 0}, {"None", "execute", "exec", "then"});
    f.exports.resize(1);
    f.exports[0].objectName = "Node_A";
    auto w = make_writer();
    auto pins_of = [&](std::function<void(Payload&)> body) {
        Payload p = w.payload();
        body(p);
        // Writing pins can add names to the writer's table, and the payload holds only indices
        // into it. The table is therefore copied after `body` has run and before anything is read.
        f.context.names = w.names;
        PackageReader r(p.data.data(), p.data.size());
        return read_pin_list(r, f.context, 1, ue4_first);
    };
    // Turns the thrown message into a value, so that rejected input can be compared by its exact
    // text.
    auto error_of = [&](std::function<void(Payload&)> body) {
        try {
            pins_of(body);
        } catch (const ParseError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The value in front of the pin count may be 0 or 1. With 1, another 16 bytes come before the
    // count, as the third check shows.
    EXPECT_EQ(error_of([](Payload& p) { p.i32(2); }), "unexpected object trailer");
    EXPECT_EQ(error_of([](Payload& p) { p.i32(0).i32(513); }), "implausible pin count 513");
    // 512 is the highest count accepted. The data ends right after it, yet that gives an empty
    // list and not an error, unlike the count of 513 above.
    EXPECT_EQ(pins_of([](Payload& p) { p.i32(1).fill(16).i32(512); }).pins.size(), 0u);
    // A null entry counts; a mismatched header is skipped by scanning for the next pin.
    auto rescued = pins_of([&](Payload& p) {
        p.i32(0).i32(3).i32(1);
        PinSpec broken{"then", 0x30};
        // The list belongs to export 1, so an owner of 7 makes this header a mismatch. The three
        // entries counted are the null one, this pin and the good one after it.
        broken.owner = 7;
        write_pin(p, 1, broken, ue4_first);
        write_pin(p, 1, PinSpec{"execute", 0x40, 0, "exec", "", {}, 17}, ue4_first);
    });
    EXPECT_FALSE(rescued.clean);
    ASSERT_EQ(rescued.pins.size(), 1u);
    EXPECT_EQ(rescued.pins[0].name, "execute");
    EXPECT_EQ(rescued.pins[0].bitField, 17u);
    // 4097 links fail the pin.
    auto too_many = pins_of([&](Payload& p) {
        p.i32(0).i32(1);
        PinSpec pin{"then", 0x50};
        pin.links.assign(4097, {1, 0x60});
        write_pin(p, 1, pin, ue4_first);
    });
    // A pin that fails is reported through `clean` and left out, without an exception; only a bad
    // start of the list throws.
    EXPECT_TRUE(too_many.pins.empty());
    EXPECT_FALSE(too_many.clean);
}

TEST(GraphNodes, TitlesFieldsLinksAndGraphs) {
    auto w = make_writer();
    std::int32_t graph = w.add_import("EdGraph", "EventGraph");
    // The number that the next export will get. The two nodes link to each other, so both numbers,
    // `a` and `a + 1`, must be known before either is added.
    std::int32_t a = static_cast<std::int32_t>(w.exports.size() + 1);
    auto event = node_payload(w, a, {{"then", 0x10, 1, "exec", "", {{a + 1, 0x20}, {a + 1, 0x99}, {a + 1, 0x20}}}}, ue4_first,
                              [&](Payload& p) {
                                  Payload ref = w.payload();
                                  Payload member = w.payload();
                                  // The title drops the "Receive" prefix and becomes "Event
                                  // BeginPlay".
                                  member.name("ReceiveBeginPlay");
                                  ref.prop("MemberName", Type{"NameProperty"}, member).none();
                                  p.prop("EventReference", Type{"StructProperty", "MemberReference"}, ref);
                                  p.prop("NodePosX", Type{"IntProperty"}, int_value(-160));
                                  Payload color = w.payload();
                                  // The colour is stored as linear light and shown gamma encoded:
                                  // 0.5 to the power 1/2.2 is about 0.73, which times 255 gives
                                  // 186, or "ba" in hex.
                                  color.f32(0.5f).f32(0.5f).f32(0.5f).f32(1);
                                  p.prop("CommentColor", Type{"StructProperty", "LinearColor"}, color);
                                  Payload state = w.payload();
                                  state.name("ENodeEnabledState::Disabled");
                                  p.prop("EnabledState", Type{"EnumProperty", "", "", "", "", "", "ENodeEnabledState"}, state);
                              });
    w.add_export("K2Node_Event", "K2Node_Event_0", event, graph);
    auto cast = node_payload(w, a + 1, {{"execute", 0x20, 0, "exec", "", {{a, 0x10}}, 16}}, ue4_first, [&](Payload& p) {
        Payload target = w.payload();
        target.i32(graph);
        p.prop("TargetType", Type{"ObjectProperty"}, target);
        Payload comment = w.payload();
        comment.fstring("check it");
        p.prop("NodeComment", Type{"StrProperty"}, comment);
    });
    // Turns an import reference into a table position: -1 becomes 0, -2 becomes 1. The cast's
    // title is taken from this import's object name.
    w.imports[static_cast<std::size_t>(-graph - 1)].objectName = "EventGraph";
    w.add_export("K2Node_DynamicCast", "K2Node_DynamicCast_0", cast, graph);
    ParsedPackage parsed = parse_package(w.bytes());
    ASSERT_EQ(parsed.nodes.size(), 2u);
    const GraphNode& e = parsed.nodes[0];
    EXPECT_EQ(e.title, "Event BeginPlay");
    EXPECT_EQ(e.graph, "EventGraph");
    EXPECT_EQ(e.posX, -160);
    EXPECT_EQ(e.commentColor, "#bababa");
    EXPECT_EQ(e.enabledState, "disabled");
    ASSERT_EQ(e.pins.size(), 1u);
    // Links resolved to pin names, sorted, duplicates dropped; unknown ids keep a short form.
    EXPECT_EQ(e.pins[0].linkedTo, (std::vector<PinRef>{{"K2Node_DynamicCast_0", "execute"}, {"K2Node_DynamicCast_0", "pin:999a9b9c"}}));
    const GraphNode& c = parsed.nodes[1];
    EXPECT_EQ(c.title, "Cast to EventGraph");
    EXPECT_EQ(c.comment, "check it");
    // The pin was written with a bit field of 16, which must set the advanced flag and leave the
    // hidden one clear.
    EXPECT_TRUE(c.pins[0].advanced);
    EXPECT_FALSE(c.pins[0].hidden);
}

TEST(GraphNodes, TitleRulesAndColours) {
    // "Receive" is removed only where a capital letter follows, so "Receive" alone and "Receivex"
    // stay whole. The cast target loses its quotes and the "_C" ending, and a class without a rule
    // gets no title at all.
    struct Case {
        std::string className, property, value;
        std::optional<std::string> title;
    } cases[] = {
        {"K2Node_Event", "EventReference/MemberName", "Receive", "Event Receive"},
        {"K2Node_Event", "EventReference/MemberName", "Receivex", "Event Receivex"},
        {"K2Node_DynamicCast", "TargetType", "'BP_Enemy_C'", "Cast to BP_Enemy"},
        {"K2Node_CallFunction", "FunctionReference/MemberName", "PrintString", "PrintString"},
        {"K2Node_VariableGet", "VariableReference/MemberName", "Health", "Health"},
        {"K2Node_GetSubsystemFromPC", "CustomClass", "MySubsystem", "Get MySubsystem"},
        {"K2Node_InputAction", "InputActionName", "Jump", "InputAction Jump"},
        {"K2Node_Unlisted", "Other", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        ExportEntry entry{c.className, "N", 8, 0, 0, 0};
        RowList rows{{"N(" + c.className + ")/" + c.property, c.value}};
        ExportRecord record;
        // A reader without bytes is enough, because titles come from the rows alone. The pins are
        // not asked for, and the record has to say NotRead, which is not the same as a failed
        // read.
        PackageReader none;
        GraphNode node = read_graph_node(none, testing::ContextFixture().context, entry, 0, rows, false, record);
        EXPECT_EQ(node.title, c.title) << c.className;
        EXPECT_EQ(record.nodeTail, NodeTail::NotRead);
    }
    ExportEntry bound{"K2Node_ComponentBoundEvent", "N", 8, 0, 0, 0};
    // This title is built from two rows, the delegate and the component in brackets, whichever
    // order they are stored in.
    RowList rows{{"N(K2Node_ComponentBoundEvent)/DelegatePropertyName", "OnHit"},
                 {"N(K2Node_ComponentBoundEvent)/ComponentPropertyName", "Mesh"}};
    ExportRecord record;
    PackageReader none;
    EXPECT_EQ(read_graph_node(none, testing::ContextFixture().context, bound, 0, rows, false, record).title, "OnHit (Mesh)");

    // Alpha is dropped, and each component is clamped to the range 0 to 1 first, so infinity and 2
    // both give "ff" and minus infinity "00". A text with fewer than four components gives no
    // colour.
    EXPECT_EQ(comment_color("LinearColor(1, 0, 0, 1)"), "#ff0000");
    EXPECT_EQ(comment_color("LinearColor(0.5, 0.5, 0.5, 1)"), "#bababa");
    EXPECT_EQ(comment_color("LinearColor(1, 0)"), std::nullopt);
    EXPECT_EQ(comment_color("LinearColor(inf, -inf, 2, 1)"), "#ff00ff");
    // NaN is no number: converting it to a colour component would be undefined.
    EXPECT_EQ(comment_color("LinearColor(nan, 0, 0, 1)"), std::nullopt);
}

// A material: expressions with inputs, the material node placed after them.
ParsedPackage material_package(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    auto w = make_writer({-8, 522, 1004});
    // `expression` is the number of the export that feeds the input, and `output` tells which of
    // its outputs is used, counted from 0.
    auto input = [&](Payload& p, const char* name, std::int32_t expression, std::int32_t output) {
        Payload v = w.payload();
        v.i32(expression).i32(output).name("None").i32(0).i32(0).i32(0).i32(0).i32(0);
        p.prop(name, Type{"StructProperty", "ExpressionInput"}, v);
    };
    // Export 1: the material, 2 and 3 expressions, 4 editor-only data holding the material's inputs.
    auto material = w.payload();
    material.none();
    w.add_export("Material", "M_Rock", material);
    auto tex = w.payload();
    tex.prop("MaterialExpressionEditorX", Type{"IntProperty"}, int_value(x1));
    tex.prop("MaterialExpressionEditorY", Type{"IntProperty"}, int_value(y1));
    Payload texture = w.payload();
    // -1 refers to the first import, whose name becomes the title of the sample node.
    texture.i32(-1);
    tex.prop("Texture", Type{"ObjectProperty"}, texture).none();
    w.add_export("MaterialExpressionTextureSample", "Sample", tex);
    auto mul = w.payload();
    mul.prop("MaterialExpressionEditorX", Type{"IntProperty"}, int_value(x2));
    mul.prop("MaterialExpressionEditorY", Type{"IntProperty"}, int_value(y2));
    // The two inputs take different outputs of the same expression, so the sample node has to end
    // up with two output pins.
    input(mul, "A", 2, 1);
    input(mul, "B", 2, 0);
    mul.none();
    w.add_export("MaterialExpressionMultiply", "Multiply", mul);
    // The material's inputs sit in an export of their own. The reader has to attach them to the
    // node of the material, and this export must not become a node itself.
    auto editor = w.payload();
    input(editor, "BaseColor", 3, 0);
    editor.none();
    w.add_export("MaterialEditorOnlyData", "M_RockEditorOnlyData", editor);
    return parse_package(w.bytes());
}

TEST(MaterialGraphs, NodesPinsAndPlacement) {
    ParsedPackage p = material_package(100, 300, 0, 50);
    ASSERT_EQ(p.nodes.size(), 3u);
    const GraphNode& m = p.nodes[0];
    EXPECT_EQ(m.name, "M_Rock");
    EXPECT_EQ(m.graph, "M_Rock");
    // The material stands 400 to the right of the rightmost expression, 300 + 400, and halfway
    // between the heights 0 and 50.
    EXPECT_EQ(m.posX, 700);
    EXPECT_EQ(m.posY, 25);
    ASSERT_EQ(m.pins.size(), 1u);
    EXPECT_EQ(m.pins[0].name, "BaseColor");
    EXPECT_EQ(m.pins[0].linkedTo, (std::vector<PinRef>{{"Multiply", "Out"}}));
    const GraphNode& sample = p.nodes[1];
    EXPECT_EQ(sample.title, "Material");  // the first import's object name
    ASSERT_EQ(sample.pins.size(), 2u);
    // Output pins are named by index, 0 as "Out" and 1 as "Out1", and exist here because some
    // input uses them.
    EXPECT_EQ(sample.pins[0].name, "Out");
    EXPECT_EQ(sample.pins[1].name, "Out1");
    EXPECT_EQ(sample.pins[1].linkedTo, (std::vector<PinRef>{{"Multiply", "A"}}));
    EXPECT_EQ(sample.pins[0].direction, PinDirection::Output);
    const GraphNode& mul = p.nodes[2];
    EXPECT_EQ(mul.pins.size(), 3u);  // A, B, then Out

    // Placement saturates instead of overflowing 32 bits.
    ParsedPackage far = material_package(INT32_MAX, INT32_MAX - 1, INT32_MAX, INT32_MAX);
    // Adding 400 to the largest x would pass the 32-bit range, so the result stays at the maximum.
    // The two heights would overflow when summed, although their midpoint itself fits.
    EXPECT_EQ(far.nodes[0].posX, INT32_MAX);
    EXPECT_EQ(far.nodes[0].posY, INT32_MAX);
}

}  // namespace
}  // namespace quorvane::uasset
