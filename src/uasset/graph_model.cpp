// The merged graph list and the two full side graphs of an asset diff.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "uasset/differ.hpp"

namespace quorvane::uasset {
namespace {

using NodeKey = std::pair<std::string, std::string>;  // graph, node
using NodeMap = std::map<NodeKey, const GraphNode*>;
using EdgeKey = std::tuple<std::string, std::string, std::string, std::string, std::string>;
using EdgeSet = std::set<EdgeKey>;

// Keys each node by graph and node name, so two nodes that share both leave just the later one in
// the map. The values point into side->nodes, so the package must outlive the map and keep its
// node vector unchanged. A null side gives an empty map, which makes the nodes of the other side
// count as added or removed.
NodeMap node_map(const ParsedPackage* side) {
    NodeMap map;
    if (side)
        for (const auto& node : side->nodes) map[{node.graph, node.name}] = &node;
    return map;
}

// Nodes whose pins were not read; their wires cannot be told.
std::set<NodeKey> unread_nodes(const ParsedPackage* side) {
    std::set<NodeKey> keys;
    if (side)
        for (const auto& node : side->nodes)
            if (node.notRead || node.pinsUnread) keys.insert({node.graph, node.name});
    return keys;
}

// An edge key holds graph, source node, source pin, target node and target pin. Both ends are
// looked up under the same graph, so elements 1 and 3 are the two nodes to test.
bool touches(const std::set<NodeKey>& nodes, const EdgeKey& e) {
    return !nodes.empty() && (nodes.count({std::get<0>(e), std::get<1>(e)}) || nodes.count({std::get<0>(e), std::get<3>(e)}));
}

// A side's wires, without those at a node whose pins this side did not read.
EdgeSet edge_set(const ParsedPackage* side) {
    EdgeSet edges;
    if (!side) return edges;
    const std::set<NodeKey> unread = unread_nodes(side);
    for (const auto& node : side->nodes)
        for (const auto& pin : node.pins)
            for (const auto& link : pin.linkedTo) {
                // A wire can be listed by the pins at both of its ends. Putting the output end
                // first gives both listings the same key: output A.then linked to B.exec and input
                // B.exec linked to A.then both become {graph, A, then, B, exec}, which the set
                // holds once.
                EdgeKey edge = pin.direction == PinDirection::Output
                                   ? EdgeKey{node.graph, node.name, pin.name, link.node, link.pin}
                                   : EdgeKey{node.graph, link.node, link.pin, node.name, pin.name};
                // The wire is left out even when the node at its other end was read, because that
                // end alone would give a partial picture of the unread node's wires.
                if (!touches(unread, edge)) edges.insert(std::move(edge));
            }
    return edges;
}

bool graph_before(const std::string& a, const std::string& b) {
    // Equal names must give false before the EventGraph tests. Otherwise EventGraph would sort
    // before itself and break the strict weak ordering that std::sort requires.
    if (a == b) return false;
    if (a == "EventGraph") return true;
    if (b == "EventGraph") return false;
    return a < b;
}

template <class Graph>
void order_graphs(std::vector<Graph>& graphs) {
    // Sorting moves the graphs to new positions, so the index of a GraphList no longer matches
    // afterwards. Call this only when no further entry or find follows.
    std::sort(graphs.begin(), graphs.end(), [](const Graph& a, const Graph& b) { return graph_before(a.name, b.name); });
}

// Graph entries in creation order, found by name.
template <class Graph>
struct GraphList {
    std::vector<Graph> graphs;
    std::map<std::string, std::size_t> index;
    // Returns the graph of that name and creates it at the end of the vector on first use;
    // try_emplace stores the position the new graph will get. The reference lasts only until the
    // next call that adds a graph, since push_back may reallocate.
    Graph& entry(const std::string& name) {
        auto [it, inserted] = index.try_emplace(name, graphs.size());
        if (inserted) graphs.push_back(Graph{name, {}, {}});
        return graphs[it->second];
    }
    // Never creates a graph. Null means that no node was kept under that name, so there is nothing
    // to attach an edge to.
    Graph* find(const std::string& name) {
        auto it = index.find(name);
        return it == index.end() ? nullptr : &graphs[it->second];
    }
};

// Caps one list; nodes beyond the caps are dropped, and with them their edges.
struct GraphCap {
    explicit GraphCap(const char* name) : list(name) {}
    // Not owned: the text has to outlive the cap, and the callers pass string literals.
    const char* list;
    std::size_t nodes = 0, pins = 0, edges = 0, totalNodes = 0, totalEdges = 0;
    std::set<NodeKey> dropped;
    // Counts the node in the total before testing the caps, so notes can report what was lost. A
    // node too big for the remaining pin budget is dropped, yet a later, smaller one may still
    // fit: with room for 10 pins, a node of 12 is refused and a following node of 4 is taken.
    // Offer all nodes before the first edge, because take_edge relies on the finished dropped set.
    bool take_node(const NodeKey& key, std::size_t pinCount) {
        ++totalNodes;
        if (nodes >= max_graph_nodes || pins + pinCount > max_graph_pins) {
            dropped.insert(key);
            return false;
        }
        ++nodes;
        pins += pinCount;
        return true;
    }
    bool take_edge(const EdgeKey& e) {
        ++totalEdges;
        const auto& [graph, from, fromPin, to, toPin] = e;
        // An edge with a dropped node at either end would point at nothing in the output. It stays
        // in totalEdges, so the note counts it as lost.
        if (!dropped.empty() && (dropped.count({graph, from}) || dropped.count({graph, to}))) return false;
        if (edges >= max_graph_edges) return false;
        ++edges;
        return true;
    }
    void notes(std::vector<std::string>& out) const {
        // A note is written only when something was refused, so a list within its caps adds none.
        if (nodes < totalNodes) out.push_back(fmt::format("{} truncated to {} of {} nodes", list, nodes, totalNodes));
        if (edges < totalEdges) out.push_back(fmt::format("{} truncated to {} of {} edges", list, edges, totalEdges));
    }
};

GraphEdge make_edge(const EdgeKey& e, GraphStatus status) {
    const auto& [graph, from, fromPin, to, toPin] = e;
    return GraphEdge{from, fromPin, to, toPin, status};
}

std::vector<MergedGraph> merged_graphs(const NodeMap& a, const NodeMap& b, const EdgeSet& ea, const EdgeSet& eb,
                                       const std::set<std::string>& changed, const std::set<NodeKey>& uncompared,
                                       std::vector<std::string>& notes) {
    GraphList<MergedGraph> list;
    GraphCap cap{"graphs"};
    // The union of both key sets visits a node present on both sides once, and in sorted order, so
    // the caps cut off the same nodes for the same input.
    std::set<NodeKey> keys;
    for (auto& [k, _] : a) keys.insert(k);
    for (auto& [k, _] : b) keys.insert(k);
    for (const auto& key : keys) {
        // The new side's node is preferred. The old one is used when the new side lacks the node,
        // or has it unread while the old side has it at all. Since each key comes from a or b, at
        // least one lookup succeeds and the chosen pointer is valid.
        auto in_a = a.find(key), in_b = b.find(key);
        // A node one side did not read is drawn where the other side has it.
        const GraphNode* node = in_b != b.end() && (!in_b->second->notRead || in_a == a.end()) ? in_b->second : in_a->second;
        // Presence is decided first, so a node found on one side only is Added or Removed even if
        // its path is in the changed set.
        GraphStatus status = in_a == a.end()   ? GraphStatus::Added
                             : in_b == b.end() ? GraphStatus::Removed
                             : changed.count(node_path(*node)) ? GraphStatus::Modified
                                                         : GraphStatus::Unchanged;
        // Merged nodes carry no pins, so zero is passed and only the node cap can refuse one.
        if (!cap.take_node(key, 0)) continue;
        list.entry(key.first).nodes.push_back(
            MergedNode{node->name, node->className, node_path(*node), node->posX, node->posY, node->title, status});
    }
    std::set<EdgeKey> edges(ea.begin(), ea.end());
    edges.insert(eb.begin(), eb.end());
    for (const auto& e : edges) {
        auto* graph = list.find(std::get<0>(e));
        // The graph test comes first, so an edge whose graph kept no node is skipped without
        // entering totalEdges.
        if (!graph || !cap.take_edge(e)) continue;
        // A wire found on one side only proves nothing when it touches a node whose pins a side
        // did not read, so it is shown as Unchanged instead of Added or Removed.
        GraphStatus status = (ea.count(e) && eb.count(e)) || touches(uncompared, e) ? GraphStatus::Unchanged
                             : ea.count(e)                                        ? GraphStatus::Removed
                                                                                  : GraphStatus::Added;
        graph->edges.push_back(make_edge(e, status));
    }
    cap.notes(notes);
    // This has to follow the edge loop, which still finds graphs through the index.
    order_graphs(list.graphs);
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // vector would be copied.
    return std::move(list.graphs);
}

// Builds the full graph of one side, seen from that side. The status in `missing` is given to
// whatever the other side lacks: Removed when mine is the old side, Added when it is the new one.
std::vector<SideGraph> build_side_graph(const NodeMap& mine, const NodeMap& other, const EdgeSet& myEdges,
                                        const EdgeSet& otherEdges, const std::set<std::string>& changed,
                                        const ChangedPins& changedPins, const std::set<NodeKey>& uncompared,
                                        GraphStatus missing, const char* listName, std::vector<std::string>& notes) {
    GraphList<SideGraph> list;
    GraphCap cap{listName};
    for (const auto& [key, node] : mine) {
        // Here the pins are part of the output, so they count towards the cap together with the
        // node.
        if (!cap.take_node(key, node->pins.size())) continue;
        auto counterpart = other.find(key);
        SideNode out;
        out.name = node->name;
        out.className = node->className;
        out.path = node_path(*node);
        out.pinsUnread = node->pinsUnread;
        out.notRead = node->notRead;
        // A node this side did not read stands where the other side has it.
        const GraphNode* placed = node->notRead && counterpart != other.end() && !counterpart->second->notRead
                                      ? counterpart->second
                                      : node;
        out.posX = placed->posX;
        out.posY = placed->posY;
        out.title = placed->title;
        // If either side did not read this node's pins, they get no status from a comparison,
        // although the pins this side has are still listed.
        const bool pins_compared = !uncompared.count(key);
        out.status = counterpart == other.end() ? missing
                     : changed.count(node_path(*node)) ? GraphStatus::Modified
                                                 : GraphStatus::Unchanged;
        // The names run parallel to node->pins and are read with the same index below. Comparing
        // disambiguated names on both sides keeps pins that share a plain name apart.
        std::vector<std::string> names = disambiguated_pin_names(*node);
        std::set<std::string> other_names;
        if (counterpart != other.end()) {
            auto list_other = disambiguated_pin_names(*counterpart->second);
            other_names.insert(list_other.begin(), list_other.end());
        }
        for (std::size_t i = 0; i < node->pins.size(); ++i) {
            const GraphPin& pin = node->pins[i];
            SidePin p;
            p.name = names[i];
            p.direction = pin.direction;
            p.category = pin.category;
            p.isConnected = !pin.linkedTo.empty();
            // Pins of a node without a counterpart keep the status SidePin starts with; the node's
            // own status already tells that it is new or gone.
            if (counterpart != other.end() && pins_compared) {
                if (!other_names.count(p.name)) p.status = missing;
                else if (changedPins.count({node_path(*node), p.name})) p.status = GraphStatus::Modified;
            }
            p.defaultValue = pin.defaultValue;
            p.subObject = pin.subCategoryObject;
            p.container = pin.container;
            p.displayName = pin.displayName;
            p.hidden = pin.hidden;
            p.advanced = pin.advanced;
            out.pins.push_back(std::move(p));
        }
        if (node->className == "EdGraphNode_Comment") {
            // A zero or negative size is not copied, so SideNode's initial width or height stands.
            if (node->width > 0) out.width = node->width;
            if (node->height > 0) out.height = node->height;
        }
        out.commentColor = node->commentColor;
        out.enabledState = node->enabledState;
        out.pure = node->pure;
        out.comment = node->comment;
        out.commentBubbleVisible = node->commentBubbleVisible;
        out.advancedPinsExpanded = node->advancedPinsExpanded;
        list.entry(key.first).nodes.push_back(std::move(out));
    }
    for (const auto& e : myEdges) {
        auto* graph = list.find(std::get<0>(e));
        if (!graph || !cap.take_edge(e)) continue;
        graph->edges.push_back(
            make_edge(e, otherEdges.count(e) || touches(uncompared, e) ? GraphStatus::Unchanged : missing));
    }
    cap.notes(notes);
    order_graphs(list.graphs);
    return std::move(list.graphs);
}

}  // namespace

// Fills the three graph lists of the diff. When neither side has a node, diff is left untouched.
// The changed paths and pins must be worked out beforehand, as they are only looked up here.
void build_graphs(const ParsedPackage* oldSide, const ParsedPackage* newSide, const std::set<std::string>& changedExports,
                  const ChangedPins& changedPins, AssetDiff& diff) {
    const bool any = (oldSide && !oldSide->nodes.empty()) || (newSide && !newSide->nodes.empty());
    if (!any) return;
    NodeMap a = node_map(oldSide), b = node_map(newSide);
    EdgeSet ea = edge_set(oldSide), eb = edge_set(newSide);
    // Nodes whose pins one side did not read: their pins and wires are not compared.
    std::set<NodeKey> uncompared = unread_nodes(oldSide);
    // Forms the union of both sides, so one unread side is enough to keep a node's pins and wires
    // out of the comparison.
    uncompared.merge(unread_nodes(newSide));
    diff.graphs = merged_graphs(a, b, ea, eb, changedExports, uncompared, diff.unparsedNotes);
    diff.graphsOld = build_side_graph(a, b, ea, eb, changedExports, changedPins, uncompared, GraphStatus::Removed,
                                      "graphsOld", diff.unparsedNotes);
    // The node maps and the edge sets must be swapped together; swapping just one pair would
    // compare nodes against one side and wires against the other.
    diff.graphsNew = build_side_graph(b, a, eb, ea, changedExports, changedPins, uncompared, GraphStatus::Added,
                                      "graphsNew", diff.unparsedNotes);
}

}  // namespace quorvane::uasset
