// Graph-node records: fields and titles by class, pins by layout, and the package
// steps (Blueprint link resolution or the material graph).
#include "uasset/graph_nodes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "uasset/package.hpp"

namespace quorvane::uasset {
namespace {

// Holds references only, so the label and the rows must outlive it. An absent number reads as 0,
// which callers cannot tell from a stored 0.
struct NodeRows {
    const std::string& label;
    const RowList& rows;
    std::optional<std::string> text(std::string_view name) const { return find_node_property(label, rows, name); }
    std::int32_t number(std::string_view name) const { return find_node_int(label, rows, name).value_or(0); }
};

// An absent value stays absent instead of giving a half-filled title, so the caller can go on to
// its next source. The pattern arrives as a parameter, not a compile-time constant, hence
// fmt::runtime.
std::optional<std::string> format_title(const char* pattern, const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return fmt::format(fmt::runtime(pattern), *value);
}

std::optional<std::string> event_title(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string name = *value;
    // The prefix goes only when a capital letter follows it: "ReceiveBeginPlay" gives "Event
    // BeginPlay", while "Receiver" stays whole as "Event Receiver". The size test comes first so
    // that there is a character at index 7.
    if (name.size() > 7 && name.starts_with("Receive") && name[7] >= 'A' && name[7] <= 'Z') name.erase(0, 7);
    return "Event " + name;
}

// Picks the row that names a node of this class and wraps it in a title. With no result,
// read_graph_node falls back to the function or variable reference.
std::optional<std::string> class_title(const std::string& c, const NodeRows& n) {
    if (c == "K2Node_Event") return event_title(n.text("EventReference/MemberName"));
    if (c == "K2Node_CustomEvent") return n.text("CustomFunctionName");
    if (c == "K2Node_ActorBoundEvent") return n.text("DelegatePropertyName");
    if (c == "K2Node_ComponentBoundEvent") {
        auto delegate = n.text("DelegatePropertyName");
        // The delegate is required and the component is optional: "OnClicked" with "Button" gives
        // "OnClicked (Button)", and without the component just "OnClicked".
        if (!delegate) return std::nullopt;
        auto component = n.text("ComponentPropertyName");
        return component ? fmt::format("{} ({})", *delegate, *component) : *delegate;
    }
    if (c == "K2Node_InputAxisEvent" || c == "K2Node_InputAxis") return format_title("InputAxis {}", n.text("InputAxisName"));
    if (c == "K2Node_InputAction") return format_title("InputAction {}", n.text("InputActionName"));
    if (c == "K2Node_FunctionEntry") {
        auto member = n.text("FunctionReference/MemberName");
        return member ? member : n.text("SignatureName");
    }
    if (c == "K2Node_Tunnel" || c == "K2Node_Composite") return n.text("BoundGraph");
    if (c == "K2Node_MacroInstance") return n.text("MacroGraphReference/MacroGraph");
    if (c == "K2Node_Timeline") return n.text("TimelineName");
    if (c == "EdGraphNode_Comment") return n.text("NodeComment");
    if (c == "K2Node_DynamicCast" || c == "K2Node_ClassDynamicCast") {
        auto target = n.text("TargetType");
        if (!target) return std::nullopt;
        return "Cast to " + strip_class_suffix(*target);
    }
    if (c == "K2Node_MakeStruct") return format_title("Make {}", n.text("StructType"));
    if (c == "K2Node_BreakStruct") return format_title("Break {}", n.text("StructType"));
    if (c == "K2Node_SetFieldsInStruct") return format_title("Set members in {}", n.text("StructType"));
    if (c == "K2Node_SwitchEnum") return format_title("Switch on {}", n.text("Enum"));
    if (c == "K2Node_EnumLiteral") return format_title("Literal enum {}", n.text("Enum"));
    if (c == "K2Node_CallDelegate") return format_title("Call {}", n.text("DelegateReference/MemberName"));
    if (c == "K2Node_AddDelegate") return format_title("Bind Event to {}", n.text("DelegateReference/MemberName"));
    if (c == "K2Node_RemoveDelegate") return format_title("Unbind Event from {}", n.text("DelegateReference/MemberName"));
    if (c == "K2Node_ClearDelegate")
        return format_title("Unbind All Events from {}", n.text("DelegateReference/MemberName"));
    if (c == "K2Node_AssignDelegate") return format_title("Assign {}", n.text("DelegateReference/MemberName"));
    if (c == "K2Node_CreateDelegate") return format_title("Create Event: {}", n.text("SelectedFunctionName"));
    // A prefix test, so longer class names that begin this way get the same title.
    if (c.starts_with("K2Node_GetSubsystem")) return format_title("Get {}", n.text("CustomClass"));
    if (c.starts_with("AnimGraphNode_SequencePlayer")) return format_title("Play {}", n.text("Node/Sequence"));
    return std::nullopt;
}

// The order matters, because read_node_pins keeps the first layout that reads cleanly and falls
// back on the first entry when none does. Entries that leave out the last fields use the PinLayout
// defaults: the empty-text flag is present and the container is a single byte.
constexpr PinLayout ue5_layouts[] = {{28, true, true}, {28, true, false}, {24, false, true}, {20, false, true}, {16, false, true}};
constexpr PinLayout ue4_layouts[] = {{24, false, true},        {20, false, true},        {16, false, true},
                                     {28, true, true},         {28, true, false},        {20, false, true, false},
                                     {24, false, true, false}, {16, false, true, false}, {20, false, true, false, 3},
                                     {20, false, true, false, 1}};

void read_node_pins(const PackageReader& reader, const PackageContext& context, std::size_t exportIndex,
                    GraphNode& node, ExportRecord& record) {
    // Object references count exports from 1, as 0 means no object, so the export at index 0 is
    // reference 1.
    const auto node_ref = static_cast<std::int32_t>(exportIndex + 1);
    const std::span<const PinLayout> layouts = context.has(Feature::Ue5PinLayoutsFirst)
                                                   ? std::span<const PinLayout>(ue5_layouts)
                                                   : std::span<const PinLayout>(ue4_layouts);
    for (const auto& layout : layouts) {
        try {
            // read_pin_list takes its reader by value, so each attempt starts at the same position
            // and a failed one leaves nothing to rewind. A ParseError only rules out this layout,
            // and the loop goes on to the next.
            PinReading reading = read_pin_list(reader, context, node_ref, layout);
            if (reading.clean) {
                node.pins = std::move(reading.pins);
                record.nodeTail = NodeTail::Clean;
                return;
            }
        } catch (const ParseError&) {
        }
    }
    // No layout fitted. The pins that the first layout yields are kept for display, or none if it
    // throws, and pinsUnread is set in both cases so that the diff does not compare them.
    record.nodeTail = NodeTail::NotClean;
    try {
        node.pins = read_pin_list(reader, context, node_ref, layouts[0]).pins;
    } catch (const ParseError&) {
        node.pins.clear();
    }
    node.pinsUnread = true;
}

std::int32_t saturate_i32(std::int64_t v) {
    // Clamping has to come before the cast, which would otherwise change an out-of-range value:
    // 2147484047 becomes 2147483647 instead of wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
}

void finish_blueprint_nodes(ParsedPackage& package) {
    // Runs first so that pins saved as separate objects are in place when the id table is built
    // and links are resolved.
    read_legacy_pin_objects(package);
    // Maps node name and pin id to pin name. Keys and values are views into the package's own
    // strings, so the loop below may rewrite link.pin but must not change a node name, pin id or
    // pin name, nor add or remove nodes or pins. If an id repeats within a node, the first pin
    // keeps it.
    std::map<std::pair<std::string_view, std::string_view>, std::string_view> pin_names;
    for (const auto& node : package.nodes)
        for (const auto& pin : node.pins) pin_names.try_emplace({node.name, pin.pinId}, pin.name);
    for (auto& node : package.nodes) {
        const auto& entry = package.exports[node.exportIndex];
        // An export without an outer object has no graph to name and gets an empty graph name.
        node.graph = entry.outerIndex == 0 ? std::string() : object_ref_name(package.imports, package.exports, entry.outerIndex);
        for (auto& pin : node.pins) {
            for (auto& link : pin.linkedTo) {
                auto found = pin_names.find({link.node, link.pin});
                // Until here link.pin holds a pin id; from here on it holds a name. An id that
                // matches no pin is shortened to its first eight characters, so "1A2B3C4D5E6F"
                // becomes "pin:1A2B3C4D".
                link.pin.assign(found != pin_names.end() ? std::string(found->second) : "pin:" + link.pin.substr(0, 8));
            }
            // A pin with sub-pins counts as hidden even when its flag bit is clear. The flags are
            // separate bits, so a bit field of 17 sets both hidden and advanced.
            pin.hidden = pin.hasSubPins || (pin.bitField & pin_flag_hidden);
            pin.advanced = (pin.bitField & pin_flag_advanced) != 0;
        }
    }
    // Links are resolved against ids of the whole package first, then sorted.
    for (auto& node : package.nodes)
        for (auto& pin : node.pins) {
            // std::unique removes only neighbouring duplicates, so the sort must come first.
            // Sorting after the resolution orders links by pin name, and two links that resolved
            // to the same node and pin collapse into one.
            std::sort(pin.linkedTo.begin(), pin.linkedTo.end());
            pin.linkedTo.erase(std::unique(pin.linkedTo.begin(), pin.linkedTo.end()), pin.linkedTo.end());
        }
}

// Returns a pointer into the map, or null when the row is absent, so the caller can tell a missing
// row from an empty one. It holds as long as that row stays in the map.
const std::string* row_value(const PropertyMap& properties, const std::string& label, std::string_view name) {
    auto found = properties.find(fmt::format("{}/{}", label, name));
    return found == properties.end() ? nullptr : &found->second;
}

// Turns the stored output index of an input into the pin name used on the source node: "2" and
// "+2" give "Out2", while "0", a missing row and text that is not a plain number such as "-1" give
// "Out".
std::string output_name(const PropertyMap& properties, const std::string& prefix, std::string_view input) {
    const std::string* value = row_value(properties, prefix, fmt::format("{}/OutputIndex", input));
    if (!value) return "Out";
    std::string_view digits = *value;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // Nineteen digits always fit in 64 unsigned bits, so the loop below cannot overflow.
    if (digits.empty() || digits.size() > 19) return "Out";
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return "Out";
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n == 0 ? "Out" : fmt::format("Out{}", n);
}

using MaterialLinks = std::map<std::pair<std::string, std::string>, std::vector<PinRef>>;

// Finds the wired inputs stored under one label and records each wire twice: as an input pin in
// pins, and in links under its source and output, from which build_material_graph later makes the
// output pins.
void material_input_links(const PropertyMap& properties, const std::string& prefix, const std::string& target,
                          const std::set<std::string>& expressions, MaterialLinks& links, std::vector<GraphPin>& pins) {
    const std::string start = prefix + "/";
    constexpr std::string_view suffix = "/Expression";
    // The map is sorted, so the rows that share the prefix stand together. The scan starts at the
    // first of them and ends at the first key without it.
    for (auto it = properties.lower_bound(start); it != properties.end() && it->first.starts_with(start); ++it) {
        const std::string& path = it->first;
        // The length test demands a non-empty input name and keeps the subtraction below from
        // going under zero. With the prefix "M/", the path "M/Expression" has 12 characters, under
        // the 13 of prefix plus suffix, and is skipped; "M/BaseColor/Expression" has 22 and leaves
        // the 9 of "BaseColor".
        if (path.size() <= start.size() + suffix.size() || !std::string_view(path).ends_with(suffix)) continue;
        std::string input = path.substr(start.size(), path.size() - start.size() - suffix.size());
        std::string source(trim_quotes(it->second, '\''));
        // Wires are kept only to nodes that this graph will contain; a reference to another object
        // makes no pin at all.
        if (source.empty() || source == "None" || !expressions.count(source)) continue;
        std::string out = output_name(properties, prefix, input);
        GraphPin pin;
        pin.name = input;
        pin.category = "material";
        pin.direction = PinDirection::Input;
        pin.linkedTo.push_back(PinRef{source, out});
        pins.push_back(std::move(pin));
        links[{source, out}].push_back(PinRef{target, input});
    }
}

// Makes a node of each material expression and of the material itself in a first pass, adds the
// output pins in a second, and then places the root if it has no position. A package without
// expressions gets no nodes.
void build_material_graph(ParsedPackage& package) {
    const auto& exports = package.exports;
    bool any_expression = std::any_of(exports.begin(), exports.end(),
                                      [](const ExportEntry& e) { return e.className.starts_with("MaterialExpression"); });
    if (!any_expression) return;
    std::string graph;
    const ExportEntry* editor_data = nullptr;
    // The first material or material function names the graph for all nodes; without one the name
    // stays empty.
    for (const auto& e : exports)
        if (is_material_class(e.className)) {
            graph = e.objectName;
            break;
        }
    for (const auto& e : exports)
        if (e.className == "MaterialEditorOnlyData" || e.className == "MaterialFunctionEditorOnlyData") {
            editor_data = &e;
            break;
        }
    // Collected in full before any input is read, since an expression can refer to one that comes
    // later in the export list.
    std::set<std::string> expressions;
    for (const auto& e : exports)
        if (is_material_expression_class(e.className)) expressions.insert(e.objectName);

    const PropertyMap& props = package.properties;
    auto not_read = [&](std::size_t index) {
        // An export without a record counts as read; the bound test keeps the lookup inside
        // exportRecords.
        return index < package.exportRecords.size() && package.exportRecords[index].notRead;
    };
    MaterialLinks links;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        const auto& e = exports[i];
        if (!is_material_expression_class(e.className)) continue;
        GraphNode node;
        node.name = e.objectName;
        node.className = e.className;
        node.graph = graph;
        node.exportIndex = i;
        const std::string& label = e.label;
        // Cuts the class name and two more characters from the end of the label, so for the class
        // "Material" the last 10 characters go.
        node.path = label.substr(0, label.size() - e.className.size() - 2);
        const bool material = is_material_class(e.className);
        // A node whose data this side did not read has no pins or wires of its own to compare.
        node.notRead = not_read(i);
        // The material's inputs may be stored with the editor-only data, so if that export was not
        // read, the material's pins are incomplete. The pointer difference gives its export index,
        // as editor_data points into exports.
        if (material && editor_data && not_read(static_cast<std::size_t>(editor_data - exports.data())) && !node.notRead)
            node.pinsUnread = true;
        node.posX = find_node_row_int(props, label, material ? "EditorX" : "MaterialExpressionEditorX");
        node.posY = find_node_row_int(props, label, material ? "EditorY" : "MaterialExpressionEditorY");
        if (e.className == "MaterialExpressionComment") {
            node.width = find_node_row_int(props, label, "SizeX");
            node.height = find_node_row_int(props, label, "SizeY");
            if (auto* text = row_value(props, label, "Text")) node.title = std::string(trim_quotes(*text, '"'));
        } else {
            // The first row present wins, even if its text is empty; the later names are then not
            // tried, and the reset below leaves the node without a title.
            for (auto name : {"ParameterName", "Texture", "MaterialFunction"})
                if (auto* value = row_value(props, label, name)) {
                    node.title = std::string(trim_quotes(*value, '\''));
                    break;
                }
        }
        if (node.title && node.title->empty()) node.title.reset();
        material_input_links(props, label, node.name, expressions, links, node.pins);
        // The root's inputs can stand under its own label or under that of the editor-only data.
        // Both are read as inputs of the root node.
        if (material && editor_data)
            material_input_links(props, editor_data->label, node.name,
                                 expressions, links, node.pins);
        package.nodes.push_back(std::move(node));
    }
    // A separate pass, because links is complete only after the inputs of all nodes have been
    // read.
    for (auto& node : package.nodes) {
        std::map<std::string, std::vector<PinRef>> outputs;
        // Creates an empty "Out" entry, so an expression that nothing uses still shows an output
        // pin. The material and comment boxes have no such default.
        if (!is_material_class(node.className) && node.className != "MaterialExpressionComment") outputs["Out"];
        // The empty string sorts before all other output names, so the search lands on this node's
        // first output. Names are ordered as text, which puts "Out10" before "Out2".
        for (auto it = links.lower_bound({node.name, std::string()}); it != links.end() && it->first.first == node.name; ++it)
            outputs[it->first.second] = it->second;
        for (auto& [name, targets] : outputs) {
            GraphPin pin;
            pin.name = name;
            pin.category = "material";
            pin.direction = PinDirection::Output;
            pin.linkedTo = std::move(targets);
            node.pins.push_back(std::move(pin));
        }
    }
    auto root = std::find_if(package.nodes.begin(), package.nodes.end(),
                             [](const GraphNode& n) { return is_material_class(n.className); });
    // A root at exactly 0, 0 among other nodes is treated as unplaced. It goes 400 to the right of
    // the rightmost node, at the average height of the others: with nodes at (100, 0) and (300,
    // 50) it lands at (700, 25). The size test ensures at least one other node, so the division is
    // never by zero.
    if (root != package.nodes.end() && root->posX == 0 && root->posY == 0 && package.nodes.size() > 1) {
        // 64-bit sums keep the added 400 and the total of many heights from overflowing before
        // saturate_i32 narrows them.
        std::int64_t max_x = std::numeric_limits<std::int64_t>::min(), sum_y = 0, others = 0;
        for (auto it = package.nodes.begin(); it != package.nodes.end(); ++it) {
            if (it == root) continue;
            max_x = std::max<std::int64_t>(max_x, it->posX);
            sum_y += it->posY;
            ++others;
        }
        root->posX = saturate_i32(max_x + 400);
        root->posY = saturate_i32(sum_y / others);
    }
}

}  // namespace

bool is_material_class(std::string_view c) { return c == "Material" || c == "MaterialFunction"; }
// The material itself is included, so it becomes a node like the expressions and is accepted as
// the source of a wire.
bool is_material_expression_class(std::string_view c) { return c.starts_with("MaterialExpression") || is_material_class(c); }

std::optional<std::string> comment_color(std::string_view value) {
    if (!value.starts_with("LinearColor(") || !value.ends_with(")")) return std::nullopt;
    // The opening "LinearColor(" takes 12 characters and the closing bracket one more, hence 12
    // and 13.
    std::string_view inner = value.substr(12, value.size() - 13);
    std::vector<double> numbers;
    while (true) {
        std::size_t comma = inner.find(',');
        std::string token = trim_ascii_space(inner.substr(0, comma));
        char* end = nullptr;
        // strtod stops at the first character it cannot use, so end must reach the end of the
        // token; "0.5x" is refused as a whole instead of being read as 0.5.
        double number = std::strtod(token.c_str(), &end);
        // A part that is not a number, NaN included, leaves the colour absent.
        if (token.empty() || end != token.c_str() + token.size() || std::isnan(number)) return std::nullopt;
        numbers.push_back(number);
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    // Alpha may be missing. If present it must still parse as a number, but it does not enter the
    // result.
    if (numbers.size() < 3) return std::nullopt;
    std::string text = "#";
    for (int i = 0; i < 3; ++i) {
        // Each channel is clamped to 0 to 1, which also brings infinities into range, and then
        // gamma-encoded. In "LinearColor(1, 0.5, 0, 1)", 0.5 becomes about 0.73, times 255 rounds
        // to 186, or "ba", so the text is "#ffba00".
        double c = std::pow(std::clamp(numbers[i], 0.0, 1.0), 1.0 / 2.2);
        text += fmt::format("{:02x}", static_cast<unsigned>(std::lround(255.0 * c)));
    }
    return text;
}

// Fills what the node's own rows can tell. The graph name, the names of linked pins and the hidden
// and advanced flags are set later by finish_blueprint_nodes, which needs all nodes.
GraphNode read_graph_node(PackageReader& reader, const PackageContext& context, const ExportEntry& entry,
                          std::size_t exportIndex, const RowList& rows, bool parsed, ExportRecord& record) {
    // An entry that has no label yet gets the one export_label builds, so the row lookups below
    // have a key to work with.
    const std::string label = entry.label.empty() ? export_label(entry.objectName, entry.className) : entry.label;
    NodeRows n{label, rows};
    GraphNode node;
    node.name = entry.objectName;
    node.path = label.substr(0, label.size() - entry.className.size() - 2);
    node.className = entry.className;
    node.exportIndex = exportIndex;
    // Searched as a substring, so text around the state name does not matter. Other values, or no
    // row, leave enabledState as it was.
    if (auto state = n.text("EnabledState")) {
        if (state->find("Disabled") != std::string::npos) node.enabledState = "disabled";
        else if (state->find("DevelopmentOnly") != std::string::npos) node.enabledState = "developmentOnly";
    }
    // For a comment box the same row is already its title, so it is not repeated as a comment.
    if (entry.className != "EdGraphNode_Comment")
        if (auto comment = n.text("NodeComment"); comment && !comment->empty()) node.comment = std::move(comment);
    node.posX = n.number("NodePosX");
    node.posY = n.number("NodePosY");
    node.width = n.number("NodeWidth");
    node.height = n.number("NodeHeight");
    node.title = class_title(entry.className, n);
    // These fallbacks run only while the title is absent. An empty title from class_title stops
    // them and is then cleared, so such a node ends up untitled.
    if (!node.title) node.title = n.text("FunctionReference/MemberName");
    if (!node.title) node.title = n.text("VariableReference/MemberName");
    if (node.title && node.title->empty()) node.title.reset();
    if (auto color = n.text("CommentColor")) node.commentColor = comment_color(*color);
    // An absent row compares unequal to "true", so it counts as false.
    node.pure = n.text("bIsPureFunc") == "true";
    node.commentBubbleVisible = n.text("bCommentBubbleVisible") == "true";
    if (auto display = n.text("AdvancedPinDisplay")) node.advancedPinsExpanded = display->find("Shown") != std::string::npos;
    // Without parsed properties the reader's position cannot be relied on for pins. In that case,
    // or with fewer than 8 bytes left, the node stays without pins and neither pinsUnread nor
    // record.nodeTail is set here.
    if (parsed && reader.available() >= 8) read_node_pins(reader, context, exportIndex, node, record);
    return node;
}

// Call once after all exports have been walked, because both branches resolve references across
// the whole package. A second Blueprint pass would look up pin names as if they were ids, and a
// second material pass would add the nodes again.
void finish_graph_nodes(ParsedPackage& package, bool madeGraphNodes) {
    if (madeGraphNodes) finish_blueprint_nodes(package);
    else build_material_graph(package);
}

}  // namespace quorvane::uasset
