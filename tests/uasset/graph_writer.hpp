#pragma once
// Graph-node exports for tests and benchmarks: a node's pin list as the engine writes it
// after the node's tagged properties.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "uasset/graph_nodes.hpp"
#include "uasset/package_writer.hpp"

namespace quorvane::uasset::testing {

struct PinSpec {
    std::string name;
    std::uint8_t id;  // first byte of the pin id
    std::uint8_t direction = 0;
    std::string category = "exec";
    std::string defaultValue{};
    std::vector<std::pair<std::int32_t, std::uint8_t>> links{};  // (node ref, pin id byte)
    std::uint32_t bitField = 0;
    std::int32_t owner = 0;  // 0: the node itself
};

// A pin entry in a layout, as the engine writes it after a node's properties.
inline void write_pin(Payload& p, std::int32_t nodeRef, const PinSpec& pin, const PinLayout& layout) {
    std::int32_t owner = pin.owner ? pin.owner : nodeRef;
    // Before the framework version 31 (UE 4.19) names and categories are engine strings.
    const bool strings = !has(p.package().versions, Feature::PinNamesAsNames);
    auto pin_name = [&](const std::string& text) {
        if (strings) p.fstring(text == "None" ? "" : text);
        else p.name(text);
    };
    p.i32(0).i32(owner).guid(pin.id).i32(nodeRef).guid(pin.id);
    pin_name(pin.name);
    p.text_none(true);           // friendly name (unsized: carries its flag)
    if (layout.hasSourceIndex) p.i32(0x31313131);
    p.fstring("tool tip");
    p.u8(pin.direction);
    pin_name(pin.category);
    pin_name("None");
    p.i32(0);                    // sub-category object
    p.u8(0);                     // container
    p.fill(12);
    p.name("None");
    p.fill(layout.tailSize);
    p.fstring(pin.defaultValue);
    p.fstring("generated");
    p.i32(0);                    // default object
    p.text_none(true);
    p.i32(static_cast<std::int32_t>(pin.links.size()));
    for (auto [node, id] : pin.links) p.i32(0).i32(node).guid(id);
    p.i32(0);                    // sub-pins
    p.i32(1);                    // no parent
    p.i32(1);                    // no pass-through
    p.fill(16);
    if (layout.hasBitField) p.u32(pin.bitField);
}

inline Payload node_payload(PackageWriter& w, std::int32_t nodeRef, const std::vector<PinSpec>& pins,
                     const PinLayout& layout, std::function<void(Payload&)> props = {}) {
    Payload p = w.payload();
    if (props) props(p);
    p.none();
    p.i32(0).i32(static_cast<std::int32_t>(pins.size()));
    for (const auto& pin : pins) write_pin(p, nodeRef, pin, layout);
    return p;
}

}  // namespace quorvane::uasset::testing
