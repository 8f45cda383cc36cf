/*
 * Checks how two parsed packages become one list of changes, a set of graph views and the JSON
 * reply. The packages are filled in by hand, with no bytes parsed, so a failure here points at the
 * comparison and not at the reader. Small builders supply plain records, pins and nodes; a test
 * then alters what it is about, passes two package pointers to diff_packages and reads the
 * changes, counters, graphs and notes it returns. A null pointer stands for a side that does not
 * exist, which differs from a package that is there but empty. The relabelling and shortening
 * helpers are also called directly, and the last test pins the whole reply as text.
 */
#include "uasset/differ.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "uasset/json.hpp"

namespace quorvane::uasset {
namespace {

// The defaults describe an export that was read in full. Two records built with them carry the
// same size and hash, so they add no payload change to a diff; a test passes only the fields that
// it wants to differ.
ExportRecord record(std::string name, std::string cls, bool parsed = true, bool payloadOnly = false,
                    std::uint64_t size = 10, std::uint64_t hash = 1, std::string note = "ok") {
    ExportRecord r;
    r.name = std::move(name);
    r.className = std::move(cls);
    r.parsed = parsed;
    r.payloadOnly = payloadOnly;
    r.payloadSize = size;
    r.payloadHash = hash;
    r.note = std::move(note);
    return r;
}

// The category is always "exec", which is why an added input pin reads "exec in" in the golden
// reply. Links name their target node and pin as text, so nothing checks here that the target
// exists.
GraphPin pin(std::string name, PinDirection dir, std::vector<PinRef> links = {}, std::string def = {}) {
    GraphPin p;
    p.name = std::move(name);
    p.category = "exec";
    p.direction = dir;
    p.linkedTo = std::move(links);
    p.defaultValue = std::move(def);
    return p;
}

// Nodes land in "EventGraph" unless a test names another graph. Size, title and comment fields
// stay at their defaults and are set on the returned node where a test needs them.
GraphNode node(std::string name, std::string cls, std::vector<GraphPin> pins, std::string graph = "EventGraph") {
    GraphNode n;
    n.name = std::move(name);
    n.className = std::move(cls);
    n.graph = std::move(graph);
    n.pins = std::move(pins);
    return n;
}

// Matches the whole path, after relabelling, and returns null when no row has it, so a null result
// also proves that a path was left out of the diff. The pointer reaches into `d.changes` and is
// good only while that diff lives.
const AssetChange* find(const AssetDiff& d, const std::string& path) {
    for (const auto& c : d.changes)
        if (c.path == path) return &c;
    return nullptr;
}

TEST(Differ, IdenticalSidesAndOneSidedPackages) {
    ParsedPackage p;
    p.properties = {{"A(C)/X", "1"}, {"A(C)/Arr[0]", "5"}};
    p.exportRecords = {record("A", "C")};
    p.exports.resize(1);
    p.exports[0] = {"C", "A", 10, 0, 0, 0};
    p.companions = {{"ubulk", 3, 9}};
    // The same object serves as both sides. "A" names the asset's main export, and the class
    // expected below is that export's class.
    AssetDiff same = diff_packages(&p, &p, std::string("A"), false);
    EXPECT_TRUE(same.changes.empty());
    // Only the two property rows are counted; the equal export record and the equal bulk companion
    // add nothing to the counter.
    EXPECT_EQ(same.stats.unchanged, 2u);
    EXPECT_TRUE(same.unparsedNotes.empty());
    EXPECT_EQ(same.assetClass, "C");

    // With a null old side, each row of the new package must come out as added, the bulk companion
    // included: two properties and one companion make three changes.
    AssetDiff added = diff_packages(nullptr, &p, std::nullopt, false);
    EXPECT_FALSE(added.exportsSummary.oldPresent);
    EXPECT_EQ(added.exportsSummary.newPropertyCount, 2u);
    ASSERT_EQ(added.changes.size(), 3u);
    for (const auto& c : added.changes) EXPECT_EQ(c.kind, ChangeKind::Added);
    // The element has no name, so its value becomes its label: "=" marks a label taken from a
    // value and "n:" one made of digits. Rows are in path order, which puts "Arr" before "X" and
    // the bulk row last.
    EXPECT_EQ(added.changes[0].path, "A(C)/Arr[=n:5]");
    EXPECT_EQ(added.changes[2].path, "BulkData(.ubulk)");
    EXPECT_EQ(added.changes[2].newValue, "payload 3 bytes");
}

TEST(Differ, EditorInternalRowsAreIgnoredUnlessAsked) {
    ParsedPackage a, b;
    a.properties = {{"N(K2Node_Event)/NodePosX", "10"}, {"N(K2Node_Event)/NodeGuid", "g"}};
    b.properties = {{"N(K2Node_Event)/NodePosX", "20"}, {"N(K2Node_Event)/NodeGuid", "g"}};
    // Both sides get equal nodes, so a Modified status further down can come only from the
    // property rows under the node's path.
    a.nodes = {node("N", "K2Node_Event", {})};
    b.nodes = a.nodes;
    AssetDiff quiet = diff_packages(&a, &b, std::nullopt, false);
    EXPECT_TRUE(quiet.changes.empty());
    // The moved node counts as ignored, not as unchanged, and the equal NodeGuid row is the one
    // unchanged row. With the editor flag set, the same NodePosX row becomes a change and marks
    // its node.
    EXPECT_EQ(quiet.stats.ignored, 1u);
    EXPECT_EQ(quiet.stats.unchanged, 1u);
    EXPECT_EQ(quiet.graphs[0].nodes[0].status, GraphStatus::Unchanged);
    AssetDiff loud = diff_packages(&a, &b, std::nullopt, true);
    ASSERT_EQ(loud.changes.size(), 1u);
    EXPECT_EQ(loud.changes[0].kind, ChangeKind::Changed);
    EXPECT_EQ(loud.graphs[0].nodes[0].status, GraphStatus::Modified);
    EXPECT_EQ(loud.graphsOld[0].nodes[0].status, GraphStatus::Modified);
}

TEST(Differ, ArrayElementsAreRelabelledByIdentity) {
    // Each array tries one labelling rule. "Vars" repeats a name, so its third element becomes
    // "Foo#2". "Ints" is labelled by value. "Plain[0]" has rows below it but no name and keeps its
    // index, while "Plain[10]" has no rows below and takes its own value. In "Odd" the path
    // characters "/", "[" and "]" turn into "_", "Long" is cut to 64 characters, "Nest" is
    // relabelled at both levels, and the name "42" becomes "n:42" so that it cannot pass for an
    // index.
    PropertyMap m{{"O(C)/Vars", "<array>"},
                  {"O(C)/Vars[0]", "<struct V>"}, {"O(C)/Vars[0]/Name", "Foo"}, {"O(C)/Vars[0]/Value", "1"},
                  {"O(C)/Vars[1]", "<struct V>"}, {"O(C)/Vars[1]/Name", "Bar"},
                  {"O(C)/Vars[2]", "<struct V>"}, {"O(C)/Vars[2]/Name", "Foo"},
                  {"O(C)/Ints[0]", "5"}, {"O(C)/Ints[1]", "7"},
                  {"O(C)/Plain[0]", "<struct P>"}, {"O(C)/Plain[0]/X", "1"}, {"O(C)/Plain[10]", "<struct P>"},
                  {"O(C)/Odd[0]/Name", "A/B[1]"}, {"O(C)/Long[0]/VarName", std::string(100, 'x')},
                  {"O(C)/Nest[0]/Name", "Outer"}, {"O(C)/Nest[0]/In[3]/Name", "Inner"}, {"O(C)/Digits[0]/Name", "42"}};
    PropertyMap r = rekey_array_elements(m);
    for (const char* path : {"O(C)/Vars[Foo]/Value", "O(C)/Vars[Bar]", "O(C)/Vars[Foo#2]", "O(C)/Ints[=n:5]",
                             "O(C)/Ints[=n:7]", "O(C)/Plain[0]/X", "O(C)/Plain[=<struct P>]", "O(C)/Odd[A_B_1_]/Name",
                             "O(C)/Nest[Outer]/In[Inner]/Name", "O(C)/Digits[n:42]/Name"})
        EXPECT_TRUE(r.count(path)) << path << " in " << ::testing::PrintToString(r);
    EXPECT_TRUE(r.count("O(C)/Long[" + std::string(64, 'x') + "]/VarName"));
    // Relabelling must not lose rows: had two elements ended on one path, the map would be smaller
    // than the input.
    EXPECT_EQ(r.size(), m.size());

    // Inserting a uniquely named element in the middle changes only that element's rows.
    PropertyMap before{{"O(C)/V[0]/Name", "A"}, {"O(C)/V[0]/X", "1"}, {"O(C)/V[1]/Name", "C"}, {"O(C)/V[1]/X", "3"}};
    // "B" pushes "C" from index 1 to index 2. Compared by index, C's rows would seem changed and
    // index 2 new; compared by label, V[C] is equal on both sides and only the two V[B] rows
    // remain.
    PropertyMap after{{"O(C)/V[0]/Name", "A"}, {"O(C)/V[0]/X", "1"}, {"O(C)/V[1]/Name", "B"}, {"O(C)/V[1]/X", "2"},
                      {"O(C)/V[2]/Name", "C"}, {"O(C)/V[2]/X", "3"}};
    ParsedPackage a, b;
    a.properties = before;
    b.properties = after;
    AssetDiff d = diff_packages(&a, &b, std::nullopt, false);
    ASSERT_EQ(d.changes.size(), 2u);
    EXPECT_EQ(d.changes[0].path, "O(C)/V[B]/Name");
    EXPECT_EQ(d.changes[1].path, "O(C)/V[B]/X");

    // Deeper than eight levels of nesting the index stays numeric.
    PropertyMap nested;
    // `prefix` builds the numeric input path and `expected` the relabelled one. The loop makes
    // nine levels but adds a label only for the first eight, so the path looked up starts
    // "O(C)/L[n0]/S[n1]/S", goes on to "[n7]/S" and ends in "[0]/Name".
    std::string prefix = "O(C)/L", expected = "O(C)/L";
    for (int i = 0; i < 9; ++i) {
        nested[prefix + "[0]/Name"] = "n" + std::to_string(i);
        prefix += "[0]/S";
        expected += i < 8 ? "[n" + std::to_string(i) + "]/S" : "";
    }
    EXPECT_TRUE(rekey_array_elements(nested).count(expected + "[0]/Name")) << ::testing::PrintToString(rekey_array_elements(nested));
}

TEST(Differ, PinsPayloadsBulkNotesAndCaps) {
    ParsedPackage a, b;
    // Both pins are called "Value", so the second is addressed as "Value#2". Only the first one's
    // default differs between the sides.
    a.nodes = {node("N", "K2Node_CallFunction", {pin("Value", PinDirection::Input, {}, "1"), pin("Value", PinDirection::Input)})};
    b.nodes = {node("N", "K2Node_CallFunction", {pin("Value", PinDirection::Input, {}, "2"), pin("Value", PinDirection::Input)})};
    // "Gen" was kept as payload only and differs in size and hash. "Tail" has equal payload
    // fields, and its native tails below have equal sizes too, so the tail hash alone tells the
    // sides apart.
    a.exportRecords = {record("Gen", "BlueprintGeneratedClass", false, true, 20, 5), record("Tail", "C")};
    b.exportRecords = {record("Gen", "BlueprintGeneratedClass", false, true, 24, 6), record("Tail", "C")};
    a.exportRecords[1].nativeTailSize = b.exportRecords[1].nativeTailSize = 8;
    a.exportRecords[1].nativeTailHash = 1;
    b.exportRecords[1].nativeTailHash = 2;
    // 45 unread exports on the old side and 3 on the new make 48 notes. The list keeps 40 and adds
    // one closing line, hence 41 entries below. "Gen" is also marked as not parsed, but being
    // payload only it gets no note, so "Bad0" comes first.
    for (int i = 0; i < 45; ++i) a.exportRecords.push_back(record("Bad" + std::to_string(i), "C", false, false, 4, 0, "boom"));
    for (int i = 0; i < 3; ++i) b.exportRecords.push_back(record("New" + std::to_string(i), "C", false, false, 4, 0, "boom"));
    b.companions = {{"ubulk", 100, 1}};
    AssetDiff d = diff_packages(&a, &b, std::nullopt, false);
    ASSERT_NE(find(d, "N(K2Node_CallFunction)/Pins[Value]/DefaultValue"), nullptr);
    EXPECT_TRUE(find(d, "N(K2Node_CallFunction)/Pins[Value#2]") == nullptr);  // unchanged
    EXPECT_EQ(find(d, "Gen(BlueprintGeneratedClass)")->kind, ChangeKind::PayloadChanged);
    EXPECT_EQ(find(d, "Gen(BlueprintGeneratedClass)")->newValue, "payload 24 bytes");
    // Of equal size, the two sides would read alike: each carries its digest.
    EXPECT_EQ(find(d, "Tail(C)/<native data>")->oldValue, "payload 8 bytes, digest 0000000000000001");
    EXPECT_EQ(find(d, "Tail(C)/<native data>")->newValue, "payload 8 bytes, digest 0000000000000002");
    EXPECT_EQ(find(d, "BulkData(.ubulk)")->kind, ChangeKind::Added);
    ASSERT_EQ(d.unparsedNotes.size(), 41u);
    EXPECT_EQ(d.unparsedNotes[0], "old: Bad0 (C): boom");
    EXPECT_EQ(d.unparsedNotes[40], "... (more unparsed exports omitted)");
    // The pin of the changed default is modified on both sides; its twin is not.
    auto& pins = d.graphsNew[0].nodes[0].pins;
    EXPECT_EQ(pins[0].status, GraphStatus::Modified);
    // The side graphs give the pin the same "#2" label that the change paths use, so that a row in
    // the change list can be matched to its pin.
    EXPECT_EQ(pins[1].name, "Value#2");
    EXPECT_FALSE(pins[1].status.has_value());

    ParsedPackage many;
    // 6000 rows exceed the cap of 5000. The counter must still report all 6000, since only the
    // list is cut, and the last note gives both figures.
    for (int i = 0; i < 6000; ++i) many.properties[fmt::format("O(C)/P{:05}", i)] = "v";
    AssetDiff capped = diff_packages(nullptr, &many, std::nullopt, false);
    EXPECT_EQ(capped.changes.size(), max_change_rows);
    EXPECT_EQ(capped.stats.added, 6000u);
    EXPECT_EQ(capped.unparsedNotes.back(), "change list truncated to 5000 of 6000 rows");

    // The limit is 200 characters, not bytes. 200 letters stay whole, while 201 two-byte
    // characters, 402 bytes, are cut to 400 bytes and closed with an ellipsis.
    EXPECT_EQ(truncate_display_value(std::string(200, 'a')), std::string(200, 'a'));
    std::string long_text;
    for (int i = 0; i < 201; ++i) long_text += "\xC3\xA9";
    EXPECT_EQ(truncate_display_value(long_text), long_text.substr(0, 400) + "\xE2\x80\xA6");
    // Only the last step of the path decides, without its array index, so "NodePosX[2]" below a
    // pin still matches. The name must match in full: "NodePosXs" is an ordinary property.
    EXPECT_TRUE(is_editor_internal_path("A(B)/Pins[x]/NodePosX[2]"));
    EXPECT_FALSE(is_editor_internal_path("A(B)/NodePosXs"));
}

// Two long values that differ beyond what a cut value keeps are shown around their first
// difference, each beginning with an ellipsis; values that differ early are cut as usual.
TEST(Differ, LongChangedValuesShowWhereTheyDiffer) {
    const std::string head(300, 'x');
    const std::string ellipsis = "\xE2\x80\xA6";
    auto [o, n] = changed_display_values(head + "A tail", head + "B tail");
    // The first difference is at position 300. The 40 characters before it are kept for context,
    // so 260 of the 300 are replaced by the ellipsis.
    EXPECT_EQ(o, ellipsis + std::string(40, 'x') + "A tail");
    EXPECT_EQ(n, ellipsis + std::string(40, 'x') + "B tail");
    // Here the values differ at position 0, which the usual cut from the start already shows.
    auto [early_o, early_n] = changed_display_values("A" + head, "B" + head);
    EXPECT_EQ(early_o, truncate_display_value("A" + head));
    EXPECT_EQ(early_n, truncate_display_value("B" + head));
    // Short values stand as written, white space included.
    EXPECT_EQ(changed_display_values("Mouse Input", "Mouse  Input"), (std::pair<std::string, std::string>("Mouse Input", "Mouse  Input")));
    // The cut never splits a character.
    std::string accents;
    for (int i = 0; i < 180; ++i) accents += "\xC3\xA9";
    auto [ao, an] = changed_display_values(accents + "\xC3\xA9" "a", accents + "\xC3\xA9" "b");
    EXPECT_EQ(ao.substr(0, 3), ellipsis);
    EXPECT_TRUE(ao.ends_with("\xC3\xA9" "a") && an.ends_with("\xC3\xA9" "b"));
    // The context is counted in characters: 3 bytes of ellipsis, 40 two-byte characters and the
    // one differing letter give 84 bytes.
    EXPECT_EQ(ao.size(), 3 + 40 * 2 + 1u);
    // In the change list, through the differ.
    ParsedPackage a, b;
    a.properties = {{"O(C)/Struct", head + "1"}};
    b.properties = {{"O(C)/Struct", head + "2"}};
    AssetDiff d = diff_packages(&a, &b, std::nullopt, false);
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_TRUE(d.changes[0].oldValue->ends_with("x1") && d.changes[0].newValue->ends_with("x2"));
}

TEST(GraphModel, StatusesEdgesAndOrder) {
    // "Ev" keeps its name and pin on both sides and only the link target varies, so the diff has
    // to see a rewired edge and not a new node.
    auto event = [](std::string target) {
        return node("Ev", "K2Node_Event", {pin("then", PinDirection::Output, {{target, "execute"}})});
    };
    // `linked` records the same wire from its other end. Both ends name it, yet the test expects
    // one edge per wire, so the two mentions have to be merged.
    auto callee = [](std::string name, bool linked) {
        return node(name, "K2Node_CallFunction",
                    {pin("execute", PinDirection::Input, linked ? std::vector<PinRef>{{"Ev", "then"}} : std::vector<PinRef>{})});
    };
    ParsedPackage a, b;
    a.nodes = {event("A"), callee("A", true), callee("B", false), node("C", "EdGraphNode_Comment", {}, "UserConstructionScript")};
    // Zero here and -1 below are not real sizes. Both must come out as absent, while the new
    // side's width of 300 is kept.
    a.nodes.back().width = 0;
    b.nodes = {event("B"), callee("A", false), callee("B", true), node("D", "K2Node_Self", {}, "AnotherGraph"),
               node("C", "EdGraphNode_Comment", {}, "UserConstructionScript")};
    b.nodes.back().width = 300;
    b.nodes.back().height = -1;
    // "B" gains a second pin on the new side only, which tests a pin's status apart from the
    // status of its node.
    b.nodes[2].pins.push_back(pin("extra", PinDirection::Input));
    AssetDiff d = diff_packages(&a, &b, std::nullopt, false);
    ASSERT_EQ(d.graphs.size(), 3u);
    // "EventGraph" leads although "AnotherGraph" sorts before it; the other graphs follow by name.
    EXPECT_EQ(d.graphs[0].name, "EventGraph");
    EXPECT_EQ(d.graphs[1].name, "AnotherGraph");
    EXPECT_EQ(d.graphs[2].name, "UserConstructionScript");
    // The rewired event: one removed and one added edge.
    ASSERT_EQ(d.graphs[0].edges.size(), 2u);
    EXPECT_EQ(d.graphs[0].edges[0].toNode, "A");
    EXPECT_EQ(d.graphs[0].edges[0].status, GraphStatus::Removed);
    EXPECT_EQ(d.graphs[0].edges[1].status, GraphStatus::Added);
    EXPECT_EQ(d.graphs[1].nodes[0].status, GraphStatus::Added);
    EXPECT_EQ(d.graphsOld.size(), 2u);  // D is not in the old graphs
    EXPECT_EQ(d.graphsOld[0].edges[0].status, GraphStatus::Removed);
    EXPECT_EQ(d.graphsNew[0].edges[0].status, GraphStatus::Added);
    // Nodes are in name order, A, B, Ev, so "B" is at index 1 although it was added third.
    const SideNode& b_new = d.graphsNew[0].nodes[1];
    EXPECT_EQ(b_new.name, "B");
    EXPECT_EQ(b_new.pins[1].status, GraphStatus::Added);
    EXPECT_EQ(d.graphsNew[2].nodes[0].width, 300);
    EXPECT_FALSE(d.graphsNew[2].nodes[0].height.has_value());
    // The same graph has index 1 here and index 2 on the new side, because the old side has no
    // "AnotherGraph".
    EXPECT_FALSE(d.graphsOld[1].nodes[0].width.has_value());

    // Both sides exist but hold no nodes, so no graph may be listed, not even an empty
    // "EventGraph".
    ParsedPackage none;
    AssetDiff empty = diff_packages(&none, &none, std::nullopt, false);
    EXPECT_TRUE(empty.graphs.empty() && empty.graphsOld.empty() && empty.graphsNew.empty());
}

// The graph lists are capped like the change list, with a note.
TEST(GraphModel, GraphListsAreCapped) {
    ParsedPackage big;
    for (std::size_t i = 0; i < max_graph_nodes + 5; ++i) {
        // Six padded digits make the text order of the names equal to their numeric order. The cut
        // at max_graph_nodes and the name comparison below both depend on that.
        big.nodes.push_back(node(fmt::format("N{:06}", i), "K2Node_Self", {pin("self", PinDirection::Output)}));
        if (i > 0) big.nodes.back().pins[0].linkedTo.push_back({fmt::format("N{:06}", i - 1), "self"});
    }
    AssetDiff d = diff_packages(nullptr, &big, std::nullopt, false);
    EXPECT_EQ(d.graphs[0].nodes.size(), max_graph_nodes);
    EXPECT_EQ(d.graphsNew[0].nodes.size(), max_graph_nodes);
    // Node i links to node i-1, so an edge into the first dropped name could only come from a
    // dropped node. No edge may point at a node missing from the list.
    for (const auto& e : d.graphsNew[0].edges) EXPECT_LT(e.toNode, fmt::format("N{:06}", max_graph_nodes));
    EXPECT_NE(std::find(d.unparsedNotes.begin(), d.unparsedNotes.end(),
                        fmt::format("graphsNew truncated to {} of {} nodes", max_graph_nodes, max_graph_nodes + 5)),
              d.unparsedNotes.end());
}

TEST(AssetDiffJson, GoldenReply) {
    ParsedPackage a, b;
    a.exports.resize(1);
    a.exports[0] = {"Blueprint", "BP", 10, 0, 0, 0};
    b.exports = a.exports;
    a.exportRecords = {record("BP", "Blueprint")};
    b.exportRecords = a.exportRecords;
    a.properties = {{"BP(Blueprint)/Health", "100"}, {"BP(Blueprint)/Old", "x"}};
    // The quotes belong to the value itself, so the reply has to escape them.
    b.properties = {{"BP(Blueprint)/Health", "150"}, {"BP(Blueprint)/New", "\"y\""}};
    // Size and colour appear only in the two side graphs; the merged graph shows just the title.
    GraphNode comment = node("Note", "EdGraphNode_Comment", {});
    comment.width = 200;
    comment.height = 100;
    comment.title = "Read me";
    comment.commentColor = "#ff0000";
    // The node exists on the new side only, and its optional fields are set so that the golden
    // text covers their keys. Fields left at their defaults are omitted from the reply.
    GraphNode call = node("Call", "K2Node_CallFunction", {pin("execute", PinDirection::Input, {{"Ev", "then"}})});
    call.pins[0].container = PinContainer::Array;
    call.pins[0].displayName = "Exec";
    call.pins[0].hidden = true;
    call.pure = true;
    call.enabledState = "disabled";
    call.comment = "hi";
    // "Ev" links to "Call" on both sides although the old side has no such node. The edge is
    // therefore unchanged and is listed in graphsOld as well.
    GraphNode ev = node("Ev", "K2Node_Event", {pin("then", PinDirection::Output, {{"Call", "execute"}})});
    ev.posX = -5;
    a.nodes = {ev, comment};
    b.nodes = {ev, comment, call};
    Json reply = diff_packages(&a, &b, std::string("BP"), false);
    // The comparison is of text, so key order and the omission of unset fields are part of what is
    // tested. Three rows are added: "New", the pin of "Call" and its link. The two unchanged rows
    // are the pin of "Ev" and its link.
    const char* golden = R"({"assetClass":"Blueprint","exportsSummary":{"oldPresent":true,"newPresent":true,"oldExportCount":1,"newExportCount":1,"oldParsedClean":1,"newParsedClean":1,"oldPropertyCount":2,"newPropertyCount":2,"oldDataMissing":0,"newDataMissing":0,"oldPinsUnread":0,"newPinsUnread":0},"changes":[{"path":"BP(Blueprint)/Health","kind":"changed","old":"100","new":"150"},{"path":"BP(Blueprint)/New","kind":"added","new":"\"y\""},{"path":"BP(Blueprint)/Old","kind":"removed","old":"x"},{"path":"Call(K2Node_CallFunction)/Pins[execute]","kind":"added","new":"exec in"},{"path":"Call(K2Node_CallFunction)/Pins[execute]/LinkedTo","kind":"added","new":"Ev.then"}],"stats":{"added":3,"removed":1,"changed":1,"payloadChanged":0,"unchanged":2,"ignored":0},"graphs":[{"name":"EventGraph","nodes":[{"name":"Call","class":"K2Node_CallFunction","posX":0,"posY":0,"status":"added"},{"name":"Ev","class":"K2Node_Event","posX":-5,"posY":0,"status":"unchanged"},{"name":"Note","class":"EdGraphNode_Comment","posX":0,"posY":0,"title":"Read me","status":"unchanged"}],"edges":[{"fromNode":"Ev","fromPin":"then","toNode":"Call","toPin":"execute","status":"unchanged"}]}],"graphsOld":[{"name":"EventGraph","nodes":[{"name":"Ev","class":"K2Node_Event","posX":-5,"posY":0,"status":"unchanged","pins":[{"name":"then","direction":"output","category":"exec","isConnected":true}]},{"name":"Note","class":"EdGraphNode_Comment","posX":0,"posY":0,"title":"Read me","status":"unchanged","pins":[],"width":200,"height":100,"commentColor":"#ff0000"}],"edges":[{"fromNode":"Ev","fromPin":"then","toNode":"Call","toPin":"execute","status":"unchanged"}]}],"graphsNew":[{"name":"EventGraph","nodes":[{"name":"Call","class":"K2Node_CallFunction","posX":0,"posY":0,"status":"added","pins":[{"name":"execute","direction":"input","category":"exec","isConnected":true,"container":"array","displayName":"Exec","hidden":true}],"enabledState":"disabled","pure":true,"comment":"hi"},{"name":"Ev","class":"K2Node_Event","posX":-5,"posY":0,"status":"unchanged","pins":[{"name":"then","direction":"output","category":"exec","isConnected":true}]},{"name":"Note","class":"EdGraphNode_Comment","posX":0,"posY":0,"title":"Read me","status":"unchanged","pins":[],"width":200,"height":100,"commentColor":"#ff0000"}],"edges":[{"fromNode":"Ev","fromPin":"then","toNode":"Call","toPin":"execute","status":"unchanged"}]}],"unparsedNotes":[],"notRead":[]})";
    EXPECT_EQ(reply.dump(), golden);
}

}  // namespace
}  // namespace quorvane::uasset
