// Pins that editors before 4.14 saved as objects of their own (EdGraphPin exports inside
// their node), read back from those exports' property rows.
#include <fmt/format.h>

#include <map>
#include <optional>

#include "uasset/graph_nodes.hpp"

namespace quorvane::uasset {
namespace {

// The pointer leads into the map, so it holds only while that row stays there. The name may itself
// be a path, as in "PinType/PinCategory".
const std::string* row(const PropertyMap& properties, const std::string& label, std::string_view name) {
    auto found = properties.find(fmt::format("{}/{}", label, name));
    return found == properties.end() ? nullptr : &found->second;
}

// A missing row and an empty value both come out as an empty string, which the caller treats as
// not set.
std::string unquoted(const std::string* value, char quote) {
    return value ? std::string(trim_quotes(*value, quote)) : std::string();
}

bool is_true(const std::string* value) { return value && *value == "true"; }

// Keys sharing a prefix stand together in the sorted map, so the first key not below the prefix
// settles the question.
bool has_rows_under(const PropertyMap& properties, const std::string& prefix) {
    auto it = properties.lower_bound(prefix);
    return it != properties.end() && it->first.starts_with(prefix);
}

// The wire end a package index names: a pin export and the node it lies in, or none.
std::optional<PinRef> pin_object_ref(const std::vector<ExportEntry>& exports, std::int32_t index) {
    // Export indices count from 1: index 3 names exports[2], and with only two exports it is
    // rejected. Zero and negative indices name no export.
    if (index < 1 || static_cast<std::size_t>(index) > exports.size()) return std::nullopt;
    const ExportEntry& pin = exports[static_cast<std::size_t>(index - 1)];
    if (pin.className != legacy_pin_class || pin.outerIndex < 1 || static_cast<std::size_t>(pin.outerIndex) > exports.size())
        return std::nullopt;
    // The label serves as the pin's id here, matching the pinId set in read_legacy_pin_objects, so
    // that the link can be matched to its pin.
    return PinRef{exports[static_cast<std::size_t>(pin.outerIndex - 1)].objectName, pin.label};
}

}  // namespace

void read_legacy_pin_objects(ParsedPackage& package) {
    const auto& exports = package.exports;
    const PropertyMap& props = package.properties;
    // Holds pointers into package.nodes, so that vector must not grow or be reordered while the
    // map is in use.
    std::map<std::size_t, GraphNode*> nodeByExport;
    for (auto& node : package.nodes)
        if (node.pins.empty() && !node.notRead) nodeByExport[node.exportIndex] = &node;
    if (nodeByExport.empty()) return;

    for (std::size_t i = 0; i < exports.size(); ++i) {
        const ExportEntry& e = exports[i];
        if (e.className != legacy_pin_class || e.outerIndex <= 0) continue;
        // outerIndex counts from 1 and the map's keys from 0: an outer index of 5 looks up export
        // 4.
        auto owner = nodeByExport.find(static_cast<std::size_t>(e.outerIndex - 1));
        if (owner == nodeByExport.end()) continue;
        GraphNode& node = *owner->second;
        // Set before the record is checked, so a node whose pin objects all fail to read is marked
        // too.
        node.pinsFromObjects = true;
        ExportRecord* record = i < package.exportRecords.size() ? &package.exportRecords[i] : nullptr;
        if (record) record->readAsPin = true;
        // A pin whose data could not be read is no pin at all: the node's pins are not all known.
        if (!record || record->notRead || !record->parsed) {
            // The pins of this node that can be read are still added; the flag tells that the list
            // is incomplete.
            node.pinsUnread = true;
            continue;
        }
        GraphPin pin;
        pin.pinId = e.label;
        pin.name = unquoted(row(props, e.label, "PinName"), '"');
        if (pin.name.empty()) pin.name = e.objectName;
        pin.displayName = unquoted(row(props, e.label, "PinFriendlyName"), '"');
        const std::string* direction = row(props, e.label, "Direction");
        // A substring is looked for, so a prefixed enum name matches as well; a missing row means
        // input.
        pin.direction = direction && direction->find("Output") != std::string::npos ? PinDirection::Output : PinDirection::Input;
        pin.category = unquoted(row(props, e.label, "PinType/PinCategory"), '"');
        std::string sub = unquoted(row(props, e.label, "PinType/PinSubCategoryObject"), '\'');
        if (sub != "None") pin.subCategoryObject = std::move(sub);
        if (is_true(row(props, e.label, "PinType/bIsArray"))) pin.container = PinContainer::Array;
        pin.defaultValue = unquoted(row(props, e.label, "DefaultValue"), '"');
        // The default object is consulted only when there is no default text, so the text wins
        // when both exist.
        if (pin.defaultValue.empty()) {
            std::string object = unquoted(row(props, e.label, "DefaultObject"), '\'');
            if (object != "None") pin.defaultValue = std::move(object);
        }
        // The flags go where the later layout keeps them, so that both are read alike.
        if (is_true(row(props, e.label, "bHidden"))) pin.bitField |= pin_flag_hidden;
        if (is_true(row(props, e.label, "bAdvancedView"))) pin.bitField |= pin_flag_advanced;
        // The bracket makes only elements count, such as "SubPins[0]".
        pin.hasSubPins = has_rows_under(props, e.label + "/SubPins[");
        // Links are keyed by the pin's export position. Targets that are no pin inside an export
        // are skipped, and the rest keep their stored order.
        if (auto links = package.pinObjectLinks.find(i); links != package.pinObjectLinks.end())
            for (std::int32_t target : links->second)
                if (auto ref = pin_object_ref(exports, target)) pin.linkedTo.push_back(std::move(*ref));
        // Pins are added in the order of the export table.
        node.pins.push_back(std::move(pin));
    }
}

}  // namespace quorvane::uasset
