#pragma once
// Graph nodes: node fields and titles from a node's rows, its pins, and the package
// steps that resolve links or build a material graph.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uasset/model.hpp"

namespace quorvane::uasset {

struct PinLayout {
    std::uint32_t tailSize = 0;
    bool hasSourceIndex = false;
    bool hasBitField = false;
    // An empty pin text carries its culture-invariant flag (editors before 4.19 wrote none).
    bool emptyTextFlag = true;
    // The pin type's container as 32-bit flags (bIsArray, then bIsMap and bIsSet when 3) instead
    // of one container byte: editors from 4.14 to 4.16 wrote it so.
    std::uint8_t containerFlags = 0;
};

struct PinReading {
    std::vector<GraphPin> pins;
    bool clean = true;
};

// Bits of a pin's flag word.
inline constexpr std::uint32_t pin_flag_hidden = 1u;
inline constexpr std::uint32_t pin_flag_advanced = 16u;

inline constexpr std::uint32_t max_pins_per_node = 512;
inline constexpr std::uint32_t max_links_per_pin = 4096;
inline constexpr std::uint32_t max_sub_pins = 512;

// `nodeRef` is the object index of the node's own export (its position + 1).
PinReading read_pin_list(PackageReader reader, const PackageContext& context, std::int32_t nodeRef,
                         const PinLayout& layout);
std::optional<PinRef> read_pin_ref(PackageReader& reader, const PackageContext& context);
std::vector<PinRef> read_pin_ref_list(PackageReader& reader, const PackageContext& context, std::uint32_t maximum);

// Builds the node of one graph-node export from its rows and reads its pins from
// `reader` (standing after its tagged properties) when `parsed`.
GraphNode read_graph_node(PackageReader& reader, const PackageContext& context, const ExportEntry& entry,
                          std::size_t exportIndex, const RowList& rows, bool parsed, ExportRecord& record);

// The class of the pins that editors before 4.14 saved as objects of their own.
inline constexpr std::string_view legacy_pin_class = "EdGraphPin";

// Gives the pinless nodes of an older package the pins saved as EdGraphPin exports inside them.
void read_legacy_pin_objects(ParsedPackage& package);

// The package steps after the walk: Blueprint link resolution, or the material graph.
void finish_graph_nodes(ParsedPackage& package, bool madeGraphNodes);

// "#rrggbb" of a "LinearColor(r, g, b, a)" text, or none.
std::optional<std::string> comment_color(std::string_view value);

bool is_material_class(std::string_view className);
bool is_material_expression_class(std::string_view className);

}  // namespace quorvane::uasset
