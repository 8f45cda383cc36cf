#pragma once
#include "framework/asset_table.hpp"

namespace quorvane::app {

// The built page, generated at build time from ui/dist.
const framework::AssetTable& embedded_assets();

}  // namespace quorvane::app
