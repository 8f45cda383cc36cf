#pragma once
// The JSON form of the asset diff, keys in their fixed order (the package summary's is
// written from its field list, lib/record_table/uasset.json).
#include <nlohmann/json.hpp>

#include "uasset/differ.hpp"
#include "uasset/summary.hpp"

namespace quorvane::uasset {

using Json = nlohmann::ordered_json;

const char* status_text(GraphStatus status);
const char* kind_text(ChangeKind kind);

void write_status_json(Json& object, GraphStatus status);
Json write_edges_json(const std::vector<GraphEdge>& edges);
void write_graph_json(Json& reply, const char* key, const std::vector<SideGraph>& graphs);

void to_json(Json& json, const AssetDiff& diff);

}  // namespace quorvane::uasset
