#pragma once
// parse_package: the summary and tables, then the export walk that decodes, fingerprints
// or notes each export, and the graph nodes.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "uasset/model.hpp"

namespace quorvane::uasset {

// Thrown by parse_package when the summary or a table cannot be read.
using PackageError = ParseError;

// Thrown by parse_package for a package saved without engine version numbers (as cooked
// builds save them): its layout cannot be known, so nothing of it is read.
class UnversionedPackage : public PackageError {
public:
    UnversionedPackage();
};

// Thrown by parse_package for a cooked package that carries its version numbers: cooking
// filters out editor-only fields, so the tables are laid out otherwise and are not read.
class CookedPackage : public PackageError {
public:
    CookedPackage();
};

// The note of an export whose serial data lies outside the package's bytes.
inline constexpr std::string_view export_data_missing_note = "export data missing or outside the file";

// `bytes` is the package buffer: the main file's bytes followed by the .uexp bytes.
ParsedPackage parse_package(std::span<const std::uint8_t> bytes, RowKeeping keeping = RowKeeping::Map);
// Appends `uexp` to `main` and parses the result as one buffer.
ParsedPackage parse_package(std::vector<std::uint8_t> main, const std::vector<std::uint8_t>* uexp,
                            RowKeeping keeping = RowKeeping::Map);

// Reads `bytes` with RowKeeping::CompactForCompare beside `twin`, the other side of a compare,
// read the same way from `twinBytes`: when both share their tables and layout, an export whose
// bytes are the twin's is taken over from it without being read again. The package is then
// only for diffing against `twin`.
ParsedPackage parse_package_beside(std::span<const std::uint8_t> bytes, const ParsedPackage& twin,
                                   std::span<const std::uint8_t> twinBytes);

// parse_package (twin null) or parse_package_beside with the export walk split among `workers`
// threads (at least one). The package is the same for any number: the others choose by size.
ParsedPackage parse_package_with_workers(std::span<const std::uint8_t> bytes, RowKeeping keeping,
                                         const ParsedPackage* twin, std::span<const std::uint8_t> twinBytes,
                                         std::size_t workers);

std::string pick_asset_class(const std::vector<ExportEntry>& exports, const std::optional<std::string>& stem);

std::optional<std::string> find_node_property(std::string_view label, const RowList& rows, std::string_view name);
std::optional<std::int32_t> find_node_int(std::string_view label, const RowList& rows, std::string_view name);
std::int32_t find_node_row_int(const PropertyMap& properties, std::string_view prefix, std::string_view name);
std::string strip_class_suffix(std::string_view text);
std::optional<std::int32_t> parse_decimal_i32(std::string_view text);

bool is_script_data_class(std::string_view className);
bool is_native_serialization_class(std::string_view className);
bool is_graph_node_class(std::string_view className);

// The text budget of a package buffer of `length` bytes.
std::uint64_t text_budget_for(std::uint64_t length);
// The serial bytes the export walk decodes or hashes in total, however the ranges overlap.
std::uint64_t serial_budget_for(std::uint64_t length);

}  // namespace quorvane::uasset
