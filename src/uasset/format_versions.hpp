#pragma once
// Every condition on a package's format version lives in the one table below, so
// that a reader never compares a version number itself: it asks has(versions, Feature).
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace quorvane::uasset {

// The engine's "Dev-Framework" custom version, by which graph pins changed their layout;
// its key is the GUID CFFC743F-43B04480-939114DF-171D2073 in the summary's custom versions.
inline constexpr std::uint8_t framework_custom_version_key[16] = {0x3F, 0x74, 0xFC, 0xCF, 0x80, 0x44, 0xB0, 0x43,
                                                                 0xDF, 0x14, 0x91, 0x93, 0x73, 0x20, 0x1D, 0x17};
inline constexpr std::int32_t newest_framework_version = 37;

// The three version numbers of a package summary, and the custom version graph pins follow.
struct FormatVersions {
    std::int32_t legacy = 0;  // LegacyFileVersion, -5 ... -9
    std::int32_t ue4 = 0;     // FileVersionUE4
    std::int32_t ue5 = 0;     // FileVersionUE5, 0 when the summary has none
    // The framework custom version; 0 when the summary lists none.
    std::int32_t framework = newest_framework_version;
};

// The newest file versions whose layout this reader knows; a package saved with a higher one
// is read as the newest known, and may hold what that reads wrongly.
inline constexpr std::int32_t newest_known_ue4_file_version = 522;
inline constexpr std::int32_t newest_known_ue5_file_version = 1018;

inline constexpr std::int32_t oldest_legacy_file_version = -5;
inline constexpr std::int32_t newest_legacy_file_version = -9;

enum class Feature {
    SummaryUe5Version,               // FileVersionUE5 follows FileVersionUE4
    SummarySavedHash,                // SavedHash and TotalHeaderSize before the custom versions
    SummaryHeaderSizeAfterCustom,    // TotalHeaderSize after the custom versions
    SummarySoftObjectPaths,          // SoftObjectPathsCount and -Offset; soft object paths in the
                                     // export data are indices into that list when it is not empty
    SummaryLocalizationId,           // LocalizationId string
    SummaryGatherableText,           // GatherableTextDataCount and -Offset
    SummaryCellTables,               // cell export/import tables and MetaDataOffset
    NameHashes,                      // two 16-bit hashes after each name
    ImportPackageName,               // PackageName of an import
    ImportOptional,                  // bImportOptional of an import
    ExportTemplateIndex,             // TemplateIndex of an export (and the wider export entry)
    ExportSerial64Bit,               // SerialSize and SerialOffset of an export are 64-bit
    ExportLeadingByte,               // one byte before the tagged properties of an export
    TagCompleteTypeName,             // property tags carry a complete type name
    ArrayInnerStructTag,             // an array of structs begins with a tag naming the struct;
                                     // before, each element is a tagged property list
    TagStructGuid,                   // struct tags carry the struct's GUID
    TagPropertyGuid,                 // tags carry a has-GUID byte
    LargeWorldCoordinates,           // vectors, rotators, boxes ... are doubles
    SoftObjectPathTopLevel,          // soft object path = package FName, asset FName, sub-path
    SoftObjectPathName,              // soft object path = path FName, sub-path; before (UE 4.17
                                     // and older), one engine string
    TextNoneFlag,                    // an unsized none-history text carries a flag
    Ue5PinLayoutsFirst,              // graph pins: try the UE5 pin layouts first
    PinNamesAsNames,                 // graph pins and pin types store names and categories as
                                     // FNames; before, as engine strings (UE 4.18 and older)
};

enum class VersionField { Legacy, Ue4, Ue5, Framework };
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
    {Feature::ExportSerial64Bit, VersionField::Ue4, Compare::AtLeast, 511},
    {Feature::ExportLeadingByte, VersionField::Ue5, Compare::AtLeast, 1011},
    {Feature::TagCompleteTypeName, VersionField::Ue5, Compare::AtLeast, 1012},
    {Feature::ArrayInnerStructTag, VersionField::Ue4, Compare::AtLeast, 500},
    {Feature::TagStructGuid, VersionField::Ue4, Compare::AtLeast, 441},
    {Feature::TagPropertyGuid, VersionField::Ue4, Compare::AtLeast, 503},
    {Feature::LargeWorldCoordinates, VersionField::Ue5, Compare::AtLeast, 1004},
    {Feature::SoftObjectPathTopLevel, VersionField::Ue5, Compare::AtLeast, 1007},
    {Feature::SoftObjectPathName, VersionField::Ue4, Compare::AtLeast, 514},
    {Feature::TextNoneFlag, VersionField::Ue4, Compare::AtLeast, 508},
    {Feature::Ue5PinLayoutsFirst, VersionField::Ue5, Compare::AtLeast, 1},
    {Feature::PinNamesAsNames, VersionField::Framework, Compare::AtLeast, 31},
};

// The table holds one condition for each feature, in the order of the enumeration, so that
// a feature's condition is found by its number: the readers ask for several on every property.
constexpr bool conditions_in_feature_order() {
    for (std::size_t i = 0; i < std::size(version_conditions); ++i)
        if (static_cast<std::size_t>(version_conditions[i].feature) != i) return false;
    return std::size(version_conditions) == static_cast<std::size_t>(Feature::PinNamesAsNames) + 1;
}
static_assert(conditions_in_feature_order(), "version_conditions must list every Feature once, in enumeration order");

constexpr bool has(const FormatVersions& versions, Feature feature) {
    const auto index = static_cast<std::size_t>(feature);
    if (index >= std::size(version_conditions)) return false;
    const VersionCondition& condition = version_conditions[index];
    const std::int32_t actual = condition.field == VersionField::Legacy ? versions.legacy
                                : condition.field == VersionField::Ue4  ? versions.ue4
                                : condition.field == VersionField::Ue5  ? versions.ue5
                                                                        : versions.framework;
    switch (condition.compare) {
        case Compare::AtLeast: return actual >= condition.value;
        case Compare::AtMost: return actual <= condition.value;
        case Compare::Equal: return actual == condition.value;
    }
    return false;
}

}  // namespace quorvane::uasset
