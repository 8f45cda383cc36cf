#pragma once
// The structural differ of two parsed versions of one package, and the graph model
// built from their nodes.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "uasset/model.hpp"

namespace quorvane::uasset {

enum class ChangeKind { Added, Removed, Changed, PayloadChanged };
enum class GraphStatus { Added, Removed, Unchanged, Modified };

struct AssetChange {
    std::string path;
    ChangeKind kind = ChangeKind::Changed;
    std::optional<std::string> oldValue;
    std::optional<std::string> newValue;
};

struct DiffStats {
    std::uint64_t added = 0, removed = 0, changed = 0, payloadChanged = 0, unchanged = 0, ignored = 0;
};

struct ExportsSummary {
    bool oldPresent = false, newPresent = false;
    std::uint64_t oldExportCount = 0, newExportCount = 0;
    std::uint64_t oldParsedClean = 0, newParsedClean = 0;
    std::uint64_t oldPropertyCount = 0, newPropertyCount = 0;
    // Exports whose serial data lies outside the side's bytes; any makes the side not fully read.
    std::uint64_t oldDataMissing = 0, newDataMissing = 0;
    // Graph nodes whose pin list could not be read; their pins and wires are not compared.
    std::uint64_t oldPinsUnread = 0, newPinsUnread = 0;
    // The file version a side was saved with when it is newer than the newest this reader knows
    // (its values may be misread), else 0.
    std::int32_t oldNewerVersion = 0, newNewerVersion = 0;
};

// An export whose data one side (or both) did not read: it has no rows, and the view marks it.
struct NotReadExport {
    std::string path;  // the export's label
    bool oldSide = false, newSide = false;
};

struct GraphEdge {
    std::string fromNode, fromPin, toNode, toPin;
    GraphStatus status = GraphStatus::Unchanged;
};

struct MergedNode {
    std::string name, className, path;
    std::int32_t posX = 0, posY = 0;
    std::optional<std::string> title;
    GraphStatus status = GraphStatus::Unchanged;
};

struct SidePin {
    std::string name;  // after disambiguate_names
    PinDirection direction = PinDirection::Input;
    std::string category;
    bool isConnected = false;
    std::optional<GraphStatus> status;
    std::string defaultValue, subObject, displayName;
    PinContainer container = PinContainer::None;
    bool hidden = false, advanced = false;
};

struct SideNode {
    std::string name, className, path;
    std::int32_t posX = 0, posY = 0;
    std::optional<std::string> title;
    GraphStatus status = GraphStatus::Unchanged;
    std::vector<SidePin> pins;
    std::optional<std::int32_t> width, height;
    std::optional<std::string> commentColor, enabledState, comment;
    bool pure = false, commentBubbleVisible = false, advancedPinsExpanded = false;
    bool pinsUnread = false;
    bool notRead = false;
};

struct MergedGraph {
    std::string name;
    std::vector<MergedNode> nodes;
    std::vector<GraphEdge> edges;
};

struct SideGraph {
    std::string name;
    std::vector<SideNode> nodes;
    std::vector<GraphEdge> edges;
};

struct AssetDiff {
    std::string assetClass;
    ExportsSummary exportsSummary;
    std::vector<AssetChange> changes;
    DiffStats stats;
    std::vector<MergedGraph> graphs;
    std::vector<SideGraph> graphsOld;
    std::vector<SideGraph> graphsNew;
    std::vector<std::string> unparsedNotes;
    std::vector<NotReadExport> notRead;
};

// What is left out of the comparison because one side did not read it, and the rows of pins
// saved as objects of their own, which are compared as pins instead.
struct Uncompared {
    std::set<std::string, std::less<>> exports;    // labels of exports whose data a side did not read
    std::set<std::string, std::less<>> pinNodes;   // labels of graph nodes whose pins a side did not read
    std::set<std::string, std::less<>> linkNodes;  // those nodes' names: links to them are not compared
    std::set<std::string, std::less<>> pinObjects;    // labels of exports read as their node's pins
    std::set<std::string, std::less<>> pinListNodes;  // labels of nodes whose "Pins" rows list those exports
    bool empty() const { return exports.empty() && pinNodes.empty() && pinObjects.empty() && pinListNodes.empty(); }
    // A property row that is not compared as it stands.
    bool skips_row(std::string_view path) const;
};
Uncompared uncompared_between(const ParsedPackage* oldSide, const ParsedPackage* newSide);
// "{}({})" of a node's export path and class: what its pin rows begin with.
std::string node_label(const GraphNode& node);

inline constexpr std::size_t max_change_rows = 5000;
inline constexpr std::size_t max_export_notes = 40;
inline constexpr std::size_t max_display_chars = 200;
inline constexpr std::size_t max_label_chars = 64;
inline constexpr int max_rekey_rounds = 8;
// The graph lists are capped like the change list so that the reply stays small.
inline constexpr std::size_t max_graph_nodes = 10'000;
inline constexpr std::size_t max_graph_pins = 100'000;
inline constexpr std::size_t max_graph_edges = 50'000;

AssetDiff diff_packages(const ParsedPackage* oldSide, const ParsedPackage* newSide,
                        const std::optional<std::string>& fileStem, bool includeEditorInternal);
// The same, taking the packages over so that their property maps are relabelled in place.
AssetDiff diff_packages(std::optional<ParsedPackage> oldSide, std::optional<ParsedPackage> newSide,
                        const std::optional<std::string>& fileStem, bool includeEditorInternal);

PropertyMap rekey_array_elements(PropertyMap properties);
// The same rows, relabelled, in path order; rows that came to share a path stay in their
// order, the one that stands last.
std::vector<PropertyMap::node_type> relabelled_rows(PropertyMap properties);
// Nodes and links named in `skip` give no rows.
void flatten_pins(const std::vector<GraphNode>& nodes, PropertyMap& map, const Uncompared* skip = nullptr);
std::vector<std::string> disambiguate_names(const std::vector<std::string>& names);
// The names of the node's pins, in pin order, after disambiguate_names.
std::vector<std::string> disambiguated_pin_names(const GraphNode& node);
std::string sanitize_path_label(std::string_view text);
bool is_editor_internal_path(std::string_view path);
std::string truncate_display_value(std::string_view text);
std::string text_before_paren(std::string_view text);

using ChangedPins = std::set<std::pair<std::string, std::string>>;

// Fills the three graph lists of `diff` (and appends truncation notes).
void build_graphs(const ParsedPackage* oldSide, const ParsedPackage* newSide, const std::set<std::string>& changedExports,
                  const ChangedPins& changedPins, AssetDiff& diff);
// The text shown for a changed value: cut like any value, but around the first difference
// when that lies beyond what the cut keeps.
std::pair<std::string, std::string> changed_display_values(std::string_view oldValue, std::string_view newValue);

}  // namespace quorvane::uasset
