#include "uasset/summary.hpp"

#include "uasset/differ.hpp"
#include "uasset/package.hpp"

namespace quorvane::uasset {

AssetSummary build_asset_summary(const ParsedPackage& package, const std::optional<std::string>& stem) {
    AssetSummary s;
    s.assetClass = pick_asset_class(package.exports, stem);
    s.legacyFileVersion = package.legacyFileVersion;
    s.fileVersionUe4 = package.fileVersionUe4;
    s.fileVersionUe5 = package.fileVersionUe5;
    s.exportCount = package.exports.size();
    s.importCount = package.imports.size();
    s.propertyCount = package.properties.size();
    for (const auto& r : package.exportRecords) {
        if (s.exports.size() == max_summary_exports) break;
        s.exports.push_back(ExportSummary{r.name, r.className, r.parsed, r.payloadOnly, r.propCount, r.payloadSize, r.note});
    }
    for (const auto& [path, value] : package.properties) {
        if (s.properties.size() == max_summary_properties) break;
        s.properties.push_back(PropertyRow{path, truncate_display_value(value)});
    }
    s.exportsTruncated = package.exportRecords.size() > max_summary_exports;
    s.propertiesTruncated = package.properties.size() > max_summary_properties;
    return s;
}

}  // namespace quorvane::uasset
