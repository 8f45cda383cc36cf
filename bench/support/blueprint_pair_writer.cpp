// Writes two versions of a Blueprint for the asset view's window benchmark:
//   blueprint_pair_writer <folder> <nodes> <changed nodes>
// <folder>/old.uasset and <folder>/new.uasset hold one event graph of <nodes> function-call
// nodes, each with ten pins wired to the next node; in the new version the first
// <changed nodes> nodes have eight new pin defaults, so their diff holds eight rows each.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "package_file.hpp"
#include "uasset/graph_writer.hpp"

using namespace quorvane::uasset;
using namespace quorvane::uasset::testing;

namespace {

std::vector<std::uint8_t> blueprint(int nodes, int changed, bool newer) {
    auto w = make_writer({-7, 522, 0});
    auto empty = w.payload();
    empty.none();
    const std::int32_t bp = w.add_export("Blueprint", "BP_Big", empty);
    const std::int32_t graph = w.add_export("EdGraph", "EventGraph", empty, bp);
    const std::int32_t first = graph + 1;
    for (int i = 0; i < nodes; ++i) {
        const std::int32_t ref = first + i;
        std::vector<PinSpec> pins{{"execute", 0x10}, {"then", 0x20, 1}};
        if (i > 0) pins[0].links = {{ref - 1, 0x20}};
        if (i + 1 < nodes) pins[1].links = {{ref + 1, 0x10}};
        for (int k = 0; k < 8; ++k)
            pins.push_back({"Value" + std::to_string(k), static_cast<std::uint8_t>(0x30 + 0x10 * k), 0, "real",
                            std::to_string(newer && i < changed ? 100 * i + k + 0.5 : 100.0 * i + k)});
        auto p = node_payload(w, ref, pins, PinLayout{24, false, true}, [&](Payload& props) {
            Bytes x, y;
            x.i32((i % 40) * 320);
            y.i32((i / 40) * 260);
            props.prop("NodePosX", Type{"IntProperty"}, x);
            props.prop("NodePosY", Type{"IntProperty"}, y);
        });
        w.add_export("K2Node_CallFunction", "K2Node_CallFunction_" + std::to_string(i), p, graph);
    }
    return w.bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: blueprint_pair_writer <folder> <nodes> <changed nodes>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int nodes = std::atoi(argv[2]), changed = std::atoi(argv[3]);
    std::filesystem::create_directories(folder);
    write_package_file(folder / "old.uasset", blueprint(nodes, changed, false));
    write_package_file(folder / "new.uasset", blueprint(nodes, changed, true));
    return 0;
}
