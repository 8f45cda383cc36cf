/*
 * Turns an AssetDiff into ordered JSON, with to_json as the entry that fills in the summary,
 * changes, stats, graph lists and notes. The merged and the per-side graphs go through the same
 * graphs_json and differ only in the node writer handed to it. Json is an ordered_json, so the
 * order of the assignments is the order of the keys in the output, and moving a line changes the
 * result. Many optional, empty or false fields are left out, so a consumer must read a missing key
 * as unset.
 */
#include "uasset/json.hpp"

namespace quorvane::uasset {
namespace {

// Null stands for a pin that is no container; pin_json then leaves the key out.
const char* container_text(PinContainer c) {
    switch (c) {
        case PinContainer::Array: return "array";
        case PinContainer::Set: return "set";
        case PinContainer::Map: return "map";
        default: return nullptr;
    }
}

// Tests presence and not content: a value that is set but empty is still written, unlike in
// put_nonempty.
void put_optional(Json& json, const char* key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}
void put_nonempty(Json& json, const char* key, const std::string& value) {
    if (!value.empty()) json[key] = value;
}
void put_flag(Json& json, const char* key, bool value) {
    if (value) json[key] = true;
}

Json pin_json(const SidePin& pin) {
    Json j = Json::object();
    j["name"] = pin.name;
    j["direction"] = pin.direction == PinDirection::Output ? "output" : "input";
    j["category"] = pin.category;
    j["isConnected"] = pin.isConnected;
    // A pin may have no status and then gets no key, while nodes and edges always carry one.
    if (pin.status) write_status_json(j, *pin.status);
    put_nonempty(j, "defaultValue", pin.defaultValue);
    put_nonempty(j, "subObject", pin.subObject);
    if (auto c = container_text(pin.container)) j["container"] = c;
    put_nonempty(j, "displayName", pin.displayName);
    put_flag(j, "hidden", pin.hidden);
    put_flag(j, "advanced", pin.advanced);
    return j;
}

// The keys a merged node and a full node begin with.
template <class Node>
Json node_head(const Node& node) {
    Json j = Json::object();
    j["name"] = node.name;
    // The path is written only when it adds something to the name: "EventGraph.K2Node_Event_0" is
    // kept beside the name "K2Node_Event_0", an equal path is not.
    if (!node.path.empty() && node.path != node.name) j["path"] = node.path;
    j["class"] = node.className;
    j["posX"] = node.posX;
    j["posY"] = node.posY;
    put_optional(j, "title", node.title);
    write_status_json(j, node.status);
    return j;
}

// write_node decides the form of each node. A graph without nodes or edges still gets both keys,
// with empty arrays.
template <class Graph, class Write>
Json graphs_json(const std::vector<Graph>& graphs, Write write_node) {
    Json list = Json::array();
    for (const auto& g : graphs) {
        Json nodes = Json::array();
        for (const auto& n : g.nodes) nodes.push_back(write_node(n));
        Json graph = Json::object();
        graph["name"] = g.name;
        graph["nodes"] = std::move(nodes);
        graph["edges"] = write_edges_json(g.edges);
        list.push_back(std::move(graph));
    }
    return list;
}

Json node_json(const SideNode& node) {
    Json j = node_head(node);
    Json pins = Json::array();
    for (const auto& pin : node.pins) pins.push_back(pin_json(pin));
    j["pins"] = std::move(pins);
    // Width and height are tested for presence, so a size of 0 that is set is still written.
    if (node.width) j["width"] = *node.width;
    if (node.height) j["height"] = *node.height;
    put_optional(j, "commentColor", node.commentColor);
    put_optional(j, "enabledState", node.enabledState);
    put_flag(j, "pure", node.pure);
    put_optional(j, "comment", node.comment);
    put_flag(j, "commentBubbleVisible", node.commentBubbleVisible);
    put_flag(j, "pinsUnread", node.pinsUnread);
    put_flag(j, "notRead", node.notRead);
    put_flag(j, "advancedPinsExpanded", node.advancedPinsExpanded);
    return j;
}

Json merged_json(const std::vector<MergedGraph>& graphs) {
    // node_head is a template and its bare name cannot be deduced as the Write argument; the
    // lambda fixes the node type.
    return graphs_json(graphs, [](const MergedNode& n) { return node_head(n); });
}

}  // namespace

const char* status_text(GraphStatus status) {
    switch (status) {
        case GraphStatus::Added: return "added";
        case GraphStatus::Removed: return "removed";
        case GraphStatus::Unchanged: return "unchanged";
        case GraphStatus::Modified: return "modified";
    }
    // Reached only by a value outside the enumerators. Without a default in the switch, a compiler
    // that checks coverage can report one left out.
    return "unchanged";
}

const char* kind_text(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Added: return "added";
        case ChangeKind::Removed: return "removed";
        case ChangeKind::Changed: return "changed";
        case ChangeKind::PayloadChanged: return "payloadChanged";
    }
    return "changed";
}

void write_status_json(Json& object, GraphStatus status) { object["status"] = status_text(status); }

Json write_edges_json(const std::vector<GraphEdge>& edges) {
    Json list = Json::array();
    for (const auto& e : edges) {
        Json j = Json::object();
        j["fromNode"] = e.fromNode;
        j["fromPin"] = e.fromPin;
        j["toNode"] = e.toNode;
        j["toPin"] = e.toPin;
        write_status_json(j, e.status);
        list.push_back(std::move(j));
    }
    return list;
}

// Replaces whatever the reply already holds under the key.
void write_graph_json(Json& reply, const char* key, const std::vector<SideGraph>& graphs) {
    reply[key] = graphs_json(graphs, node_json);
}

void to_json(Json& json, const AssetDiff& diff) {
    // Drops earlier content first, because assigning to an existing key would keep its old
    // position.
    json = Json::object();
    json["assetClass"] = diff.assetClass;
    const auto& s = diff.exportsSummary;
    // The library makes an object of a braced list only when every element is a pair starting with
    // a string; one entry of another shape would turn the whole into an array.
    json["exportsSummary"] = Json{{"oldPresent", s.oldPresent},         {"newPresent", s.newPresent},
                                  {"oldExportCount", s.oldExportCount}, {"newExportCount", s.newExportCount},
                                  {"oldParsedClean", s.oldParsedClean}, {"newParsedClean", s.newParsedClean},
                                  {"oldPropertyCount", s.oldPropertyCount}, {"newPropertyCount", s.newPropertyCount},
                                  {"oldDataMissing", s.oldDataMissing}, {"newDataMissing", s.newDataMissing},
                                  {"oldPinsUnread", s.oldPinsUnread}, {"newPinsUnread", s.newPinsUnread}};
    // A version of 0 is not reported. These keys are added after the list above, so they come last
    // in the summary.
    if (s.oldNewerVersion != 0) json["exportsSummary"]["oldNewerVersion"] = s.oldNewerVersion;
    if (s.newNewerVersion != 0) json["exportsSummary"]["newNewerVersion"] = s.newNewerVersion;
    Json changes = Json::array();
    for (const auto& c : diff.changes) {
        Json j = Json::object();
        j["path"] = c.path;
        j["kind"] = kind_text(c.kind);
        // Each side is written on its own, so a change with only a new value has no "old" key.
        if (c.oldValue) j["old"] = *c.oldValue;
        if (c.newValue) j["new"] = *c.newValue;
        changes.push_back(std::move(j));
    }
    json["changes"] = std::move(changes);
    const auto& t = diff.stats;
    json["stats"] = Json{{"added", t.added},   {"removed", t.removed},     {"changed", t.changed},
                         {"payloadChanged", t.payloadChanged}, {"unchanged", t.unchanged}, {"ignored", t.ignored}};
    // Merged nodes carry only the head keys; the pins and other details appear in the two per-side
    // lists below.
    json["graphs"] = merged_json(diff.graphs);
    write_graph_json(json, "graphsOld", diff.graphsOld);
    write_graph_json(json, "graphsNew", diff.graphsNew);
    json["unparsedNotes"] = diff.unparsedNotes;
    Json notRead = Json::array();
    // The side is settled in order: both flags give "both", the old flag alone "old", and what
    // remains "new".
    for (const auto& e : diff.notRead)
        notRead.push_back(Json{{"path", e.path}, {"side", e.oldSide && e.newSide ? "both" : e.oldSide ? "old" : "new"}});
    json["notRead"] = std::move(notRead);
}

}  // namespace quorvane::uasset
