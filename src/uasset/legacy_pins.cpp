// Pins that editors before 4.14 saved as objects of their own (EdGraphPin exports inside
// their node), read back from those exports' property rows.
#include <fmt/format.h>

#include <map>

#include "uasset/graph_nodes.hpp"

namespace quorvane::uasset {
namespace {

const std::string* row(const PropertyMap& properties, const std::string& label, std::string_view name) {
    auto found = properties.find(fmt::format("{}/{}", label, name));
    return found == properties.end() ? nullptr : &found->second;
}

std::string unquoted(const std::string* value, char quote) {
    return value ? std::string(trim_quotes(*value, quote)) : std::string();
}

// The pin exports' names to their positions; a name used twice is left out, since a link
// written as a name could not say which it meant.
std::map<std::string, std::size_t> pin_exports_by_name(const std::vector<ExportEntry>& exports) {
    std::map<std::string, std::size_t> byName;
    std::map<std::string, int> uses;
    for (std::size_t i = 0; i < exports.size(); ++i)
        if (exports[i].className == "EdGraphPin" && ++uses[exports[i].objectName] == 1) byName[exports[i].objectName] = i;
    for (const auto& [name, count] : uses)
        if (count > 1) byName.erase(name);
    return byName;
}

}  // namespace

void read_legacy_pin_objects(ParsedPackage& package) {
    const auto& exports = package.exports;
    const PropertyMap& props = package.properties;
    std::map<std::size_t, GraphNode*> nodeByExport;
    for (auto& node : package.nodes)
        if (node.pins.empty() && !node.notRead) nodeByExport[node.exportIndex] = &node;
    if (nodeByExport.empty()) return;
    const auto byName = pin_exports_by_name(exports);
    if (byName.empty()) return;

    for (std::size_t i = 0; i < exports.size(); ++i) {
        const ExportEntry& e = exports[i];
        if (e.className != "EdGraphPin" || e.outerIndex <= 0) continue;
        auto owner = nodeByExport.find(static_cast<std::size_t>(e.outerIndex - 1));
        if (owner == nodeByExport.end()) continue;
        GraphPin pin;
        pin.pinId = e.label;
        pin.name = unquoted(row(props, e.label, "PinName"), '"');
        if (pin.name.empty()) pin.name = e.objectName;
        pin.displayName = unquoted(row(props, e.label, "PinFriendlyName"), '"');
        const std::string* direction = row(props, e.label, "Direction");
        pin.direction = direction && direction->find("Output") != std::string::npos ? PinDirection::Output : PinDirection::Input;
        pin.category = unquoted(row(props, e.label, "PinType/PinCategory"), '"');
        std::string sub = unquoted(row(props, e.label, "PinType/PinSubCategoryObject"), '\'');
        if (sub != "None") pin.subCategoryObject = std::move(sub);
        if (row(props, e.label, "PinType/bIsArray") && *row(props, e.label, "PinType/bIsArray") == "true")
            pin.container = PinContainer::Array;
        pin.defaultValue = unquoted(row(props, e.label, "DefaultValue"), '"');
        if (pin.defaultValue.empty()) {
            std::string object = unquoted(row(props, e.label, "DefaultObject"), '\'');
            if (object != "None") pin.defaultValue = std::move(object);
        }
        pin.hidden = row(props, e.label, "bHidden") && *row(props, e.label, "bHidden") == "true";
        pin.advanced = row(props, e.label, "bAdvancedView") && *row(props, e.label, "bAdvancedView") == "true";
        const std::string links = e.label + "/LinkedTo[";
        for (auto it = props.lower_bound(links); it != props.end() && it->first.starts_with(links); ++it) {
            auto target = byName.find(std::string(trim_quotes(it->second, '\'')));
            if (target == byName.end()) continue;
            const ExportEntry& linked = exports[target->second];
            if (linked.outerIndex <= 0 || static_cast<std::size_t>(linked.outerIndex) > exports.size()) continue;
            pin.linkedTo.push_back(PinRef{exports[static_cast<std::size_t>(linked.outerIndex - 1)].objectName, linked.label});
        }
        owner->second->pins.push_back(std::move(pin));
        owner->second->pinsFromObjects = true;
        if (i < package.exportRecords.size()) package.exportRecords[i].readAsPin = true;
    }
}

}  // namespace quorvane::uasset
