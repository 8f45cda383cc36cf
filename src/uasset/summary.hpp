#pragma once
// The summary of one parsed package: class, versions, tables and capped lists.
#include <optional>
#include <string>
#include <vector>

#include "uasset/model.hpp"

namespace quorvane::uasset {

inline constexpr std::size_t max_summary_exports = 1000;
inline constexpr std::size_t max_summary_properties = 5000;

struct ExportSummary {
    std::string name, className;
    bool parsed = false, payloadOnly = false;
    std::uint64_t propCount = 0, payloadSize = 0;
    std::string note;
};

struct AssetSummary {
    std::string assetClass;
    std::int32_t legacyFileVersion = 0, fileVersionUe4 = 0, fileVersionUe5 = 0;
    std::uint64_t exportCount = 0, importCount = 0, propertyCount = 0;
    std::vector<ExportSummary> exports;
    std::vector<PropertyRow> properties;
    bool exportsTruncated = false, propertiesTruncated = false;
};

AssetSummary build_asset_summary(const ParsedPackage& package, const std::optional<std::string>& stem);

}  // namespace quorvane::uasset
