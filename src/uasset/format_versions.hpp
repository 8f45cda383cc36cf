#pragma once
// Every condition on a package's format version lives in the one table below, so
// that a reader never compares a version number itself: it asks has(versions, Feature).
#include <cstdint>

namespace quorvane::uasset {

// The three version numbers of a package summary.
struct FormatVersions {
    std::int32_t legacy = 0;  // LegacyFileVersion, -5 ... -9
    std::int32_t ue4 = 0;     // FileVersionUE4
    std::int32_t ue5 = 0;     // FileVersionUE5, 0 when the summary has none
};

inline constexpr std::int32_t oldest_legacy_file_version = -5;
inline constexpr std::int32_t newest_legacy_file_version = -9;

enum class Feature {
    SummaryUe5Version,               // FileVersionUE5 follows FileVersionUE4
    SummarySavedHash,                // SavedHash and TotalHeaderSize before the custom versions
    SummaryHeaderSizeAfterCustom,    // TotalHeaderSize after the custom versions
    SummarySoftObjectPaths,          // SoftObjectPathsCount and -Offset
    SummaryLocalizationId,           // LocalizationId string
    SummaryGatherableText,           // GatherableTextDataCount and -Offset
    SummaryCellTables,               // cell export/import tables and MetaDataOffset
    NameHashes,                      // two 16-bit hashes after each name
    ImportPackageName,               // PackageName of an import
    ImportOptional,                  // bImportOptional of an import
    ExportTemplateIndex,             // TemplateIndex of an export (and the wider export entry)
    ExportLeadingByte,               // one byte before the tagged properties of an export
    TagCompleteTypeName,             // property tags carry a complete type name
    TagStructGuid,                   // struct tags carry the struct's GUID
    TagPropertyGuid,                 // tags carry a has-GUID byte
    LargeWorldCoordinates,           // vectors, rotators, boxes ... are doubles
    SoftObjectPathTopLevel,          // soft object path = package FName, asset FName, sub-path
    SoftObjectPathName,              // soft object path = path FName, sub-path
    TextNoneFlag,                    // an unsized none-history text carries a flag
    Ue5PinLayoutsFirst,              // graph pins: try the UE5 pin layouts first
};

enum class VersionField { Legacy, Ue4, Ue5 };
enum class Compare { AtLeast, AtMost, Equal };

struct VersionCondition {
    Feature feature;
    VersionField field;
    Compare compare;
    std::int32_t value;
};

// LegacyFileVersion counts downwards: "at most -8" means -8 or newer.
inline constexpr VersionCondition version_conditions[] = {
    {Feature::SummaryUe5Version, VersionField::Legacy, Compare::AtMost, -8},
    {Feature::SummarySavedHash, VersionField::Legacy, Compare::Equal, -9},
    {Feature::SummaryHeaderSizeAfterCustom, VersionField::Legacy, Compare::AtLeast, -8},
    {Feature::SummarySoftObjectPaths, VersionField::Ue5, Compare::AtLeast, 1008},
    {Feature::SummaryLocalizationId, VersionField::Ue4, Compare::AtLeast, 516},
    {Feature::SummaryGatherableText, VersionField::Ue4, Compare::AtLeast, 459},
    {Feature::SummaryCellTables, VersionField::Legacy, Compare::Equal, -9},
    {Feature::NameHashes, VersionField::Ue4, Compare::AtLeast, 504},
    {Feature::ImportPackageName, VersionField::Ue4, Compare::AtLeast, 520},
    {Feature::ImportOptional, VersionField::Ue5, Compare::AtLeast, 1003},
    {Feature::ExportTemplateIndex, VersionField::Ue4, Compare::AtLeast, 508},
    {Feature::ExportLeadingByte, VersionField::Ue5, Compare::AtLeast, 1011},
    {Feature::TagCompleteTypeName, VersionField::Ue5, Compare::AtLeast, 1012},
    {Feature::TagStructGuid, VersionField::Ue4, Compare::AtLeast, 441},
    {Feature::TagPropertyGuid, VersionField::Ue4, Compare::AtLeast, 503},
    {Feature::LargeWorldCoordinates, VersionField::Ue5, Compare::AtLeast, 1004},
    {Feature::SoftObjectPathTopLevel, VersionField::Ue5, Compare::AtLeast, 1007},
    {Feature::SoftObjectPathName, VersionField::Ue4, Compare::AtLeast, 510},
    {Feature::TextNoneFlag, VersionField::Ue4, Compare::AtLeast, 508},
    {Feature::Ue5PinLayoutsFirst, VersionField::Ue5, Compare::AtLeast, 1},
};

constexpr bool has(const FormatVersions& versions, Feature feature) {
    for (const auto& condition : version_conditions) {
        if (condition.feature != feature) continue;
        std::int32_t actual = condition.field == VersionField::Legacy ? versions.legacy
                              : condition.field == VersionField::Ue4  ? versions.ue4
                                                                      : versions.ue5;
        switch (condition.compare) {
            case Compare::AtLeast: return actual >= condition.value;
            case Compare::AtMost: return actual <= condition.value;
            case Compare::Equal: return actual == condition.value;
        }
    }
    return false;
}

}  // namespace quorvane::uasset
