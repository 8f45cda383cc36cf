// The package summary, the name, import and export tables, and the export walk.
#include "uasset/package.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

#include "uasset/graph_nodes.hpp"
#include "uasset/properties.hpp"

namespace quorvane::uasset {
namespace {

constexpr std::uint32_t package_magic = 0x9E2A83C1u;
// Object flags an export carries: public and standalone mark an asset; class default objects are none.
constexpr std::uint32_t object_flags_asset = 0x1u | 0x2u;
constexpr std::uint32_t object_flag_class_default = 0x10u;
// The package flag of a cooked package: its editor-only data was filtered out when it was saved.
constexpr std::uint32_t package_flag_filter_editor_only = 0x80000000u;
constexpr std::uint32_t max_table_count = 2'000'000;
constexpr std::size_t max_reserved_entries = 65'536;

struct Summary {
    FormatVersions versions;
    std::int32_t nameCount = 0, nameOffset = 0;
    std::int32_t exportCount = 0, exportOffset = 0;
    std::int32_t importCount = 0, importOffset = 0;
    std::int32_t dependsOffset = 0;
    std::int32_t softObjectPathCount = 0, softObjectPathOffset = 0;
};

Summary read_summary(PackageReader& r) {
    Summary s;
    if (r.read_u32() != package_magic) throw PackageError("not a .uasset package (bad magic)");
    s.versions.legacy = r.read_i32();
    if (s.versions.legacy > oldest_legacy_file_version || s.versions.legacy < newest_legacy_file_version)
        throw PackageError(fmt::format("unsupported LegacyFileVersion {}", s.versions.legacy));
    r.read_i32();  // LegacyUE3Version
    s.versions.ue4 = r.read_i32();
    if (has(s.versions, Feature::SummaryUe5Version)) s.versions.ue5 = r.read_i32();
    r.read_i32();  // FileVersionLicenseeUE4
    if (s.versions.ue4 == 0) throw UnversionedPackage();
    if (has(s.versions, Feature::SummarySavedHash)) {
        r.skip(20);        // SavedHash
        r.read_i32();      // TotalHeaderSize
    }
    std::int32_t customs = r.read_i32();
    if (customs < 0 || customs > 1000) throw PackageError(fmt::format("implausible custom version count {}", customs));
    r.ensure_available(static_cast<std::uint64_t>(customs) * 20);
    s.versions.framework = 0;
    for (std::int32_t i = 0; i < customs; ++i) {
        const bool framework = std::equal(std::begin(framework_custom_version_key), std::end(framework_custom_version_key),
                                          r.at(r.position()));
        r.skip(16);
        const std::int32_t version = r.read_i32();
        if (framework) s.versions.framework = version;
    }
    if (has(s.versions, Feature::SummaryHeaderSizeAfterCustom)) r.read_i32();
    r.read_fstring();  // PackageName
    // A cooked package leaves out editor-only fields of the summary and the tables.
    if (r.read_u32() & package_flag_filter_editor_only) throw CookedPackage();
    s.nameCount = r.read_i32();
    s.nameOffset = r.read_i32();
    if (has(s.versions, Feature::SummarySoftObjectPaths)) {
        s.softObjectPathCount = r.read_i32();
        s.softObjectPathOffset = r.read_i32();
    }
    if (has(s.versions, Feature::SummaryLocalizationId)) r.read_fstring();
    if (has(s.versions, Feature::SummaryGatherableText)) r.skip(8);
    s.exportCount = r.read_i32();
    s.exportOffset = r.read_i32();
    s.importCount = r.read_i32();
    s.importOffset = r.read_i32();
    if (has(s.versions, Feature::SummaryCellTables)) r.skip(20);
    s.dependsOffset = r.read_i32();

    for (auto [label, value] : {std::pair{"name count", s.nameCount}, std::pair{"export count", s.exportCount},
                                std::pair{"import count", s.importCount},
                                std::pair{"soft object path count", s.softObjectPathCount}})
        if (static_cast<std::uint32_t>(value) > max_table_count) throw PackageError(fmt::format("implausible {} {}", label, value));
    for (auto [label, value] :
         {std::pair{"name offset", s.nameOffset}, std::pair{"export offset", s.exportOffset},
          std::pair{"import offset", s.importOffset}, std::pair{"depends offset", s.dependsOffset}})
        if (value < 0) throw PackageError(fmt::format("negative {} {}", label, value));
    if (s.softObjectPathCount > 0 && s.softObjectPathOffset < 0)
        throw PackageError(fmt::format("negative soft object path offset {}", s.softObjectPathOffset));
    return s;
}

template <class F>
void read_entry(const char* table, std::size_t i, F&& read) {
    try {
        read();
    } catch (const ParseError& error) {
        throw PackageError(fmt::format("{} entry {}: {}", table, i, error.what()));
    }
}

std::vector<std::string> read_names(std::span<const std::uint8_t> bytes, const Summary& s) {
    std::vector<std::string> names;
    names.reserve(std::min<std::size_t>(static_cast<std::size_t>(s.nameCount), max_reserved_entries));
    PackageReader r(bytes.data(), bytes.size(), static_cast<std::uint64_t>(s.nameOffset));
    const bool hashes = has(s.versions, Feature::NameHashes);
    for (std::int32_t i = 0; i < s.nameCount; ++i)
        read_entry("name table", static_cast<std::size_t>(i), [&] {
            names.push_back(r.read_fstring());
            if (hashes) r.skip(4);
        });
    return names;
}

std::vector<ImportRecord> read_imports(std::span<const std::uint8_t> bytes, const Summary& s,
                                       const std::vector<std::string>& names) {
    std::vector<ImportRecord> imports;
    imports.reserve(std::min<std::size_t>(static_cast<std::size_t>(s.importCount), max_reserved_entries));
    PackageReader r(bytes.data(), bytes.size(), static_cast<std::uint64_t>(s.importOffset));
    for (std::int32_t i = 0; i < s.importCount; ++i)
        read_entry("import table", static_cast<std::size_t>(i), [&] {
            ImportRecord record;
            r.read_fname(names);  // ClassPackage
            record.className = r.read_fname(names);
            r.read_i32();  // OuterIndex
            record.objectName = r.read_fname(names);
            if (has(s.versions, Feature::ImportPackageName)) r.read_fname(names);
            if (has(s.versions, Feature::ImportOptional)) r.read_i32();
            imports.push_back(std::move(record));
        });
    return imports;
}

std::vector<ExportEntry> read_exports(std::span<const std::uint8_t> bytes, const Summary& s,
                                      const std::vector<std::string>& names) {
    std::vector<ExportEntry> exports;
    if (s.exportCount == 0) return exports;
    if (s.dependsOffset <= s.exportOffset) throw PackageError("export table: DependsOffset <= ExportOffset");
    const std::uint64_t stride =
        static_cast<std::uint64_t>(s.dependsOffset - s.exportOffset) / static_cast<std::uint64_t>(s.exportCount);
    const bool template_index = has(s.versions, Feature::ExportTemplateIndex);
    const bool serial64 = has(s.versions, Feature::ExportSerial64Bit);
    if (stride > 4096 || stride < (template_index ? 44u : 40u))
        throw PackageError(fmt::format("implausible export table stride {}", stride));
    exports.reserve(std::min<std::size_t>(static_cast<std::size_t>(s.exportCount), max_reserved_entries));
    for (std::int32_t i = 0; i < s.exportCount; ++i) {
        // Never overflows here (offset < 2^31, i < 2^21, stride <= 4096), kept as the stated guard.
        std::uint64_t at = static_cast<std::uint64_t>(s.exportOffset) + static_cast<std::uint64_t>(i) * stride;
        if (at < static_cast<std::uint64_t>(s.exportOffset)) throw PackageError("export table overflow");
        PackageReader r(bytes.data(), bytes.size(), at);
        read_entry("export table", static_cast<std::size_t>(i), [&] {
            ExportEntry e;
            e.classIndex = r.read_i32();
            r.read_i32();  // SuperIndex
            if (template_index) r.read_i32();
            e.outerIndex = r.read_i32();
            e.objectName = r.read_fname(names);
            e.objectFlags = r.read_u32();
            // Older packages store both as 32-bit values.
            e.serialSize = serial64 ? r.read_i64() : r.read_i32();
            e.serialOffset = serial64 ? r.read_i64() : r.read_i32();
            exports.push_back(std::move(e));
        });
    }
    return exports;
}

// A sub-path in the soft object path list: newer editors store it as counted UTF-8 without
// the terminator an engine string has, so the last byte is dropped only when it is NUL.
std::string read_sub_path(PackageReader& r) {
    const std::uint64_t start = r.position();
    const std::int32_t length = r.read_i32();
    if (length > 0 && length <= 1'000'000 && r.available() >= static_cast<std::uint64_t>(length) &&
        *r.at(r.position() + static_cast<std::uint64_t>(length) - 1) != 0) {
        std::string_view bytes(reinterpret_cast<const char*>(r.at(r.position())), static_cast<std::size_t>(length));
        r.skip(static_cast<std::uint64_t>(length));
        return utf8_from_bytes_lossy(bytes);
    }
    r.seek(start);
    return r.read_fstring();
}

// Each path's text is charged to the package's budget: a short entry can name long names.
std::vector<std::string> read_soft_object_paths(std::span<const std::uint8_t> bytes, const Summary& s,
                                                const std::vector<std::string>& names, TextBudget& budget) {
    std::vector<std::string> paths;
    paths.reserve(std::min<std::size_t>(static_cast<std::size_t>(s.softObjectPathCount), max_reserved_entries));
    PackageReader r(bytes.data(), bytes.size(), static_cast<std::uint64_t>(s.softObjectPathOffset));
    for (std::int32_t i = 0; i < s.softObjectPathCount; ++i)
        read_entry("soft object path", static_cast<std::size_t>(i), [&] {
            std::string package = r.read_fname(names);
            std::string asset = r.read_fname(names);
            std::string path = format_soft_object_path(package, asset, read_sub_path(r));
            budget.charge(path.size() + 32);
            paths.push_back(std::move(path));
        });
    return paths;
}

bool in_list(std::string_view name, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

constexpr std::array<std::string_view, 12> script_data_classes{
    "BlueprintGeneratedClass", "WidgetBlueprintGeneratedClass", "AnimBlueprintGeneratedClass", "LinkerPlaceholderClass",
    "Function", "DelegateFunction", "SparseDelegateFunction", "LinkerPlaceholderFunction", "Enum", "UserDefinedEnum",
    "ScriptStruct", "UserDefinedStruct"};
constexpr std::array<std::string_view, 14> native_serialization_classes{
    "AssetImportData", "FbxAssetImportData", "FbxMeshImportData", "FbxStaticMeshImportData",
    "FbxSkeletalMeshImportData", "FbxAnimSequenceImportData", "FbxTextureImportData", "FbxSceneImportData",
    "InterchangeAssetImportData", "CsvImportSettings", "RigVM", "RigVMLink", "RigHierarchy",
    "InterchangeTexture2DFactoryNode"};

// The export's rows in path order (comparing after the export's label, which they all
// begin with, when they do), of two rows with one path the later one last.
std::vector<std::uint32_t> row_order(const RowList& rows, std::size_t shared) {
    std::vector<std::uint32_t> order(rows.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::string_view(rows[a].path).substr(shared) < std::string_view(rows[b].path).substr(shared);
    });
    return order;
}

// Adds an export's rows to the package's map; of two rows with one path the later one
// stands. The rows go in side by side, in path order, each insertion hinted by the one after it.
void insert_rows(PropertyMap& properties, RowList& rows, std::string_view label) {
    std::size_t shared = label.size();
    for (const auto& row : rows)
        if (!row.path.starts_with(label)) shared = 0;
    const std::vector<std::uint32_t> order = row_order(rows, shared);
    auto hint = properties.end();
    bool first = true;
    for (std::size_t i = order.size(); i-- > 0;) {
        PropertyRow& row = rows[order[i]];
        if (!first && row.path == hint->first) continue;  // the later row already stands
        hint = first ? properties.insert_or_assign(std::move(row.path), std::move(row.value)).first
                     : properties.insert_or_assign(hint, std::move(row.path), std::move(row.value));
        first = false;
    }
}

// The graph readers look the rows of these exports up after the walk.
bool rows_read_after_walk(std::string_view className) {
    return is_graph_node_class(className) || className == legacy_pin_class || is_material_expression_class(className) ||
           className == "MaterialEditorOnlyData" || className == "MaterialFunctionEditorOnlyData";
}

// The export's rows as insert_rows would leave them, held compactly; none when a row does not
// lie under the label (or the label could be taken for a path), so that the map keeps it.
std::optional<CompactRows> compact_rows(const RowList& rows, std::string_view label, std::size_t index) {
    if (label.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t text_bytes = 0;
    for (const auto& row : rows) {
        if (row.path.size() <= label.size() || !row.path.starts_with(label) || row.path[label.size()] != '/')
            return std::nullopt;
        text_bytes += row.path.size() - label.size() + row.value.size();
    }
    if (text_bytes > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const std::vector<std::uint32_t> order = row_order(rows, label.size());
    CompactRows compact;
    compact.exportIndex = index;
    compact.text.reserve(text_bytes);
    compact.ends.reserve(2 * rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PropertyRow& row = rows[order[i]];
        if (i + 1 < order.size() && rows[order[i + 1]].path == row.path) continue;  // the later row stands
        compact.indexedPaths = compact.indexedPaths || row.path.find('[', label.size()) != std::string::npos;
        compact.text.append(row.path, label.size());
        compact.ends.push_back(static_cast<std::uint32_t>(compact.text.size()));
        compact.text.append(row.value);
        compact.ends.push_back(static_cast<std::uint32_t>(compact.text.size()));
    }
    compact.text.shrink_to_fit();
    compact.ends.shrink_to_fit();
    return compact;
}

// The pin's wires, kept as the indices they were read as: the pin exports they name share their
// object names with pins of other nodes.
void keep_pin_object_links(const RowList& rows, std::string_view label, std::size_t index, ParsedPackage& package) {
    const std::string links = fmt::format("{}/LinkedTo[", label);
    std::vector<std::int32_t> targets;
    for (const auto& row : rows)
        if (row.objectIndex != 0 && row.path.starts_with(links)) targets.push_back(row.objectIndex);
    if (!targets.empty()) package.pinObjectLinks[index] = std::move(targets);
}

// The export's serial data lies inside the package's bytes.
bool has_payload_inside(const ExportEntry& e, std::uint64_t length) {
    return e.serialSize >= 1 && e.serialOffset >= 0 && static_cast<std::uint64_t>(e.serialOffset) <= length &&
           static_cast<std::uint64_t>(e.serialSize) <= length - static_cast<std::uint64_t>(e.serialOffset);
}

// The package a package is read beside, when it reads its export data alike.
struct Twin {
    const ParsedPackage& package;
    std::span<const std::uint8_t> bytes;
    std::vector<const CompactRows*> rowsByExport;  // its compact rows by export position, or null
};

// The twin's rows of export `index`, when that export is read from the same bytes as `data`
// (at the same place, unless its reading went without a fault, whose note names the place).
const CompactRows* twin_rows(const Twin* twin, std::size_t index, std::span<const std::uint8_t> data,
                             std::int64_t offset) {
    if (!twin || index >= twin->rowsByExport.size() || !twin->rowsByExport[index]) return nullptr;
    const ExportRecord& record = twin->package.exportRecords[index];
    const ExportEntry& entry = twin->package.exports[index];
    if (record.payloadSize != data.size() || (!record.parsed && entry.serialOffset != offset) || entry.serialOffset < 0 ||
        static_cast<std::uint64_t>(entry.serialOffset) > twin->bytes.size() ||
        data.size() > twin->bytes.size() - static_cast<std::uint64_t>(entry.serialOffset))
        return nullptr;
    const auto twin_data = twin->bytes.subspan(static_cast<std::size_t>(entry.serialOffset), data.size());
    return std::equal(data.begin(), data.end(), twin_data.begin()) ? twin->rowsByExport[index] : nullptr;
}

// Reads one export into its record and rows; fails only when the package's text budget runs out.
// `withinBudget` says whether the export's serial bytes fit in what the walk may still read
// (see serial_reads); `package` takes what the export gives, in the order of the walk.
void walk_export(std::span<const std::uint8_t> bytes, const PackageContext& context, std::size_t index,
                 bool withinBudget, ParsedPackage& package, bool& madeGraphNodes, RowKeeping keeping, const Twin* twin) {
    const ExportEntry& e = (*context.exports)[index];
    ExportRecord record;
    record.name = e.objectName;
    record.className = e.className;
    record.label = e.label;
    const std::string& label = e.label;

    const bool has_payload = has_payload_inside(e, bytes.size());
    const bool within_budget = !has_payload || withinBudget;
    const std::uint64_t begin = static_cast<std::uint64_t>(e.serialOffset);
    const std::uint64_t end = has_payload ? begin + static_cast<std::uint64_t>(e.serialSize) : 0;
    if (has_payload && within_budget) record.payloadSize = static_cast<std::uint64_t>(e.serialSize);
    record.dataMissing = e.serialSize >= 1 && !has_payload;
    record.notRead = record.dataMissing || e.serialSize < 0;
    if (record.notRead && is_graph_node_class(e.className)) {
        // The node stands in the graph, marked, so that the other side's node is not taken as removed.
        madeGraphNodes = true;
        GraphNode node;
        node.name = e.objectName;
        node.className = e.className;
        node.path = label.substr(0, label.size() - e.className.size() - 2);
        node.exportIndex = index;
        node.notRead = true;
        package.nodes.push_back(std::move(node));
    }
    if (has_payload && within_budget)
        if (const CompactRows* rows = twin_rows(twin, index, bytes.subspan(begin, end - begin), e.serialOffset)) {
            context.charge(rows->textCharged);
            package.exportRecords.push_back(twin->package.exportRecords[index]);
            CompactRows same;
            same.exportIndex = index;
            same.sameAsTwin = true;
            same.twinRows = rows->row_count();
            same.textCharged = rows->textCharged;
            package.compactRows.push_back(std::move(same));
            return;
        }
    const bool script = is_script_data_class(e.className);
    if (script || is_native_serialization_class(e.className)) {
        if (record.payloadSize != 0) record.payloadHash = fnv1a64(bytes.subspan(begin, end - begin));
        record.note = e.serialSize < 0 ? fmt::format("negative serial size {}", e.serialSize)
                      : script         ? "script data (not tagged properties)"
                                       : "custom native serialization";
        record.payloadOnly = true;
        package.exportRecords.push_back(std::move(record));
        return;
    }
    if (!has_payload || !within_budget) {
        record.note = e.serialSize < 0   ? fmt::format("negative serial size {}", e.serialSize)
                      : e.serialSize < 1 ? "no serial data"
                      : has_payload      ? "serial ranges overlap beyond the file size"
                                         : std::string(export_data_missing_note);
        package.exportRecords.push_back(std::move(record));
        return;
    }
    PackageReader reader(bytes.data(), end, begin);
    if (context.has(Feature::ExportLeadingByte)) {
        try {
            reader.read_u8();
        } catch (const ParseError&) {
        }
    }
    RowList rows;
    // Room for the rows of an export of small properties (each takes 25 bytes or more), within a
    // bound, so that the list seldom grows by copying.
    rows.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(e.serialSize) / 25 + 1, 1024)));
    const std::uint64_t budget_before = context.budget ? context.budget->remaining() : 0;
    try {
        read_property_list(reader, context, label, rows, 0);
        record.parsed = true;
        record.note = fmt::format("{} props, {}/{} serial bytes", rows.size(), reader.position() - begin, e.serialSize);
    } catch (const ParseError& error) {
        record.note = error.what();
    }
    record.propCount = rows.size();
    if (is_graph_node_class(e.className)) {
        madeGraphNodes = true;
        package.nodes.push_back(read_graph_node(reader, context, e, index, rows, record.parsed, record));
    }
    // An export read by its properties is compared by them and by its native tail; the payload's
    // digest is only for one that is not.
    const std::uint64_t tail = reader.position();
    if (!record.parsed) {
        record.payloadHash = fnv1a64(bytes.subspan(begin, end - begin));
    } else if (record.nodeTail != NodeTail::Clean && tail < end) {
        record.nativeTailSize = end - tail;
        record.nativeTailHash = fnv1a64(bytes.subspan(tail, end - tail));
    }
    if (e.className == legacy_pin_class) keep_pin_object_links(rows, label, index, package);
    std::optional<CompactRows> compact;
    if (keeping == RowKeeping::CompactForCompare && !rows.empty() && !rows_read_after_walk(e.className))
        compact = compact_rows(rows, label, index);
    if (compact) {
        compact->textCharged = context.budget ? budget_before - context.budget->remaining() : 0;
        package.compactRows.push_back(std::move(*compact));
    }
    else insert_rows(package.properties, rows, label);
    package.exportRecords.push_back(std::move(record));
}

// Export ranges may overlap in a crafted file; the walk reads at most a few times the file's
// size in total so that it stays linear in the input. Which exports fit is settled in export
// order before any is read, so that the walk may read them in any order.
std::vector<char> serial_reads(const std::vector<ExportEntry>& exports, std::uint64_t length) {
    std::uint64_t budget = serial_budget_for(length);
    std::vector<char> within(exports.size(), 0);
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (!has_payload_inside(exports[i], length)) continue;
        const auto size = static_cast<std::uint64_t>(exports[i].serialSize);
        within[i] = size <= budget;
        if (within[i]) budget -= size;
    }
    return within;
}

// A run of exports read into a package of its own, with a text budget of its own that starts
// as large as the package's.
struct WalkPart {
    std::size_t from = 0, to = 0;
    ParsedPackage package;
    bool madeGraphNodes = false;
    std::uint64_t charged = 0;
    bool finished = false;  // the run was read to its end without a failure leaving the walk
};

void walk_run(std::span<const std::uint8_t> bytes, const PackageContext& context, const std::vector<char>& within,
              std::size_t from, std::size_t to, ParsedPackage& package, bool& madeGraphNodes, RowKeeping keeping,
              const Twin* twin) {
    for (std::size_t i = from; i < to; ++i)
        walk_export(bytes, context, i, within[i] != 0, package, madeGraphNodes, keeping, twin);
}

// Appends what a run gave to the package, as if its exports had been read into it directly:
// of two rows with one path, the later export's stands.
void take_part(ParsedPackage& part, ParsedPackage& package) {
    std::move(part.exportRecords.begin(), part.exportRecords.end(), std::back_inserter(package.exportRecords));
    std::move(part.nodes.begin(), part.nodes.end(), std::back_inserter(package.nodes));
    std::move(part.compactRows.begin(), part.compactRows.end(), std::back_inserter(package.compactRows));
    package.pinObjectLinks.merge(part.pinObjectLinks);
    if (package.properties.empty()) {
        package.properties.swap(part.properties);
        return;
    }
    while (!part.properties.empty()) {
        auto result = package.properties.insert(part.properties.extract(part.properties.begin()));
        if (!result.inserted) result.position->second = std::move(result.node.mapped());
    }
}

// Exports in runs of about equal serial bytes, one run for each worker.
std::vector<WalkPart> split_walk(const std::vector<ExportEntry>& exports, const std::vector<char>& within,
                                 std::size_t workers) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < exports.size(); ++i)
        if (within[i]) total += static_cast<std::uint64_t>(exports[i].serialSize);
    std::vector<WalkPart> parts(1);
    std::uint64_t walked = 0;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        if (within[i]) walked += static_cast<std::uint64_t>(exports[i].serialSize);
        parts.back().to = i + 1;
        if (parts.size() < workers && i + 1 < exports.size() && walked * workers >= total * parts.size()) {
            parts.emplace_back();
            parts.back().from = parts.back().to = i + 1;
        }
    }
    return parts;
}

// Reading in parallel pays only for large packages, and the program has other work for the cores.
std::size_t automatic_workers(const std::vector<ExportEntry>& exports, const std::vector<char>& within) {
    constexpr std::uint64_t bytes_per_worker = 4u << 20;
    constexpr std::size_t max_workers = 4;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < exports.size(); ++i)
        if (within[i]) total += static_cast<std::uint64_t>(exports[i].serialSize);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<std::size_t>(
        std::min<std::uint64_t>({cores, max_workers, std::max<std::uint64_t>(1, total / bytes_per_worker)}));
}

// Walks every export into `package`, in runs read side by side by `workers` threads (0: as
// many as pay). The package comes out as a walk in export order leaves it: the runs are taken
// in order, each only while what it charged fits in what the package's budget still holds;
// from the first that does not, or that failed, the exports are read again in order. Returns
// whether graph nodes were made.
bool walk_exports(std::span<const std::uint8_t> bytes, const PackageContext& context, ParsedPackage& package,
                  RowKeeping keeping, const Twin* twin, std::size_t workers) {
    const std::vector<char> within = serial_reads(package.exports, bytes.size());
    if (workers == 0) workers = automatic_workers(package.exports, within);
    package.exportRecords.reserve(package.exports.size());
    bool made_graph_nodes = false;
    std::size_t walked = 0;
    if (workers > 1 && package.exports.size() > 1) {
        std::vector<WalkPart> parts = split_walk(package.exports, within, workers);
        const std::uint64_t budget_at_start = context.budget ? context.budget->remaining() : 0;
        auto walk_part = [&](WalkPart& part) {
            TextBudget budget(budget_at_start);
            PackageContext own = context;
            own.budget = context.budget ? &budget : nullptr;
            try {
                walk_run(bytes, own, within, part.from, part.to, part.package, part.madeGraphNodes, keeping, twin);
                part.finished = true;
            } catch (...) {
                // Read again in order, where the failure comes out as it would have.
            }
            part.charged = budget_at_start - budget.remaining();
        };
        {
            std::vector<std::jthread> threads;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                try {
                    threads.emplace_back(walk_part, std::ref(parts[i]));
                } catch (const std::system_error&) {
                    break;  // an unstarted run stays unfinished and is read in order
                }
            }
            walk_part(parts[0]);
        }
        for (auto& part : parts) {
            if (!part.finished || (context.budget && part.charged > context.budget->remaining())) break;
            if (context.budget) context.budget->charge(part.charged);
            take_part(part.package, package);
            made_graph_nodes = made_graph_nodes || part.madeGraphNodes;
            walked = part.to;
        }
    }
    walk_run(bytes, context, within, walked, package.exports.size(), package, made_graph_nodes, keeping, twin);
    return made_graph_nodes;
}

}  // namespace

CookedPackage::CookedPackage()
    : PackageError("cooked package: saved by a packaged build without its editor-only data, so its layout is not "
                   "the editor's and it cannot be read") {}

UnversionedPackage::UnversionedPackage()
    : PackageError("unversioned package: saved without engine version numbers, as cooked builds save packages, "
                   "so its layout is unknown and it cannot be read") {}

bool PackageContext::object_index_inside(std::int32_t index) const {
    const std::int64_t i = index;
    if (i < 0) return -i <= static_cast<std::int64_t>(imports->size());
    return i <= static_cast<std::int64_t>(exports->size());
}

std::string object_ref_name(const std::vector<ImportRecord>& imports, const std::vector<ExportEntry>& exports,
                            std::int32_t ref) {
    const std::int64_t r = ref;
    if (r < 0) {
        if (-r - 1 < static_cast<std::int64_t>(imports.size())) return imports[static_cast<std::size_t>(-r - 1)].objectName;
        return fmt::format("import#{}", ref);
    }
    if (r >= 1 && r - 1 < static_cast<std::int64_t>(exports.size())) return exports[static_cast<std::size_t>(r - 1)].objectName;
    return fmt::format("export#{}", ref);
}

// Each row costs its text plus a fixed amount for its bookkeeping.
void add_row(RowList& rows, const PackageContext& context, std::string path, std::string value) {
    context.charge(path.size() + value.size() + 32);
    rows.push_back(PropertyRow{std::move(path), std::move(value)});
}

void add_object_row(RowList& rows, const PackageContext& context, std::string path, std::int32_t index) {
    add_row(rows, context, std::move(path), format_object_ref(context, index));
    rows.back().objectIndex = index;
}

std::string export_label(std::string_view objectName, std::string_view className) {
    return fmt::format("{}({})", objectName, className);
}

std::uint64_t text_budget_for(std::uint64_t length) { return (32ull << 20) + 4 * length; }
std::uint64_t serial_budget_for(std::uint64_t length) { return 2 * length; }

bool is_script_data_class(std::string_view c) { return in_list(c, script_data_classes); }
bool is_native_serialization_class(std::string_view c) { return in_list(c, native_serialization_classes); }
bool is_graph_node_class(std::string_view c) {
    return c.starts_with("K2Node") || c.find("GraphNode") != std::string_view::npos;
}

namespace {

bool same_imports(const std::vector<ImportRecord>& a, const std::vector<ImportRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ImportRecord& x, const ImportRecord& y) {
        return x.className == y.className && x.objectName == y.objectName;
    });
}

// What an export's rows name of other exports, and the label they begin with.
bool same_export_names(const std::vector<ExportEntry>& a, const std::vector<ExportEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ExportEntry& x, const ExportEntry& y) {
        return x.objectName == y.objectName && x.className == y.className && x.label == y.label &&
               x.classIndex == y.classIndex && x.outerIndex == y.outerIndex;
    });
}

// The twin, when its export data is read with what `package` reads its own with.
std::optional<Twin> twin_reading_alike(const ParsedPackage* other, std::span<const std::uint8_t> otherBytes,
                                       const ParsedPackage& package, const PackageContext& context) {
    if (!other) return std::nullopt;
    const FormatVersions& v = other->versions;
    if (v.legacy != context.versions.legacy || v.ue4 != context.versions.ue4 || v.ue5 != context.versions.ue5 ||
        v.framework != context.versions.framework || other->names != context.names ||
        other->softObjectPaths != context.softObjectPaths || !same_imports(other->imports, package.imports) ||
        !same_export_names(other->exports, package.exports) || other->exportRecords.size() != other->exports.size())
        return std::nullopt;
    Twin twin{*other, otherBytes, std::vector<const CompactRows*>(other->exports.size(), nullptr)};
    for (const auto& rows : other->compactRows)
        if (!rows.sameAsTwin && rows.exportIndex < twin.rowsByExport.size()) twin.rowsByExport[rows.exportIndex] = &rows;
    return twin;
}

ParsedPackage read_package(std::span<const std::uint8_t> bytes, RowKeeping keeping, const ParsedPackage* other,
                           std::span<const std::uint8_t> otherBytes, std::size_t workers) {
    PackageReader summary_reader(bytes);
    Summary summary = read_summary(summary_reader);
    ParsedPackage package;
    package.legacyFileVersion = summary.versions.legacy;
    package.fileVersionUe4 = summary.versions.ue4;
    package.fileVersionUe5 = summary.versions.ue5;

    TextBudget budget(text_budget_for(bytes.size()));
    PackageContext context;
    context.names = read_names(bytes, summary);
    package.imports = read_imports(bytes, summary, context.names);
    package.exports = read_exports(bytes, summary, context.names);
    for (auto& e : package.exports)
        e.className = e.classIndex == 0 ? "UObject/Class" : object_ref_name(package.imports, package.exports, e.classIndex);
    label_exports(package.exports, package.imports);
    for (const auto& e : package.exports) budget.charge(e.label.size() + 32);
    context.imports = &package.imports;
    context.exports = &package.exports;
    context.versions = summary.versions;
    context.budget = &budget;
    context.softObjectPaths = read_soft_object_paths(bytes, summary, context.names, budget);

    const std::optional<Twin> twin = twin_reading_alike(other, otherBytes, package, context);
    const bool made_graph_nodes = walk_exports(bytes, context, package, keeping, twin ? &*twin : nullptr, workers);
    finish_graph_nodes(package, made_graph_nodes);
    if (keeping == RowKeeping::CompactForCompare) {
        package.names = std::move(context.names);
        package.softObjectPaths = std::move(context.softObjectPaths);
        package.versions = context.versions;
    }
    return package;
}

}  // namespace

ParsedPackage parse_package(std::span<const std::uint8_t> bytes, RowKeeping keeping) {
    return read_package(bytes, keeping, nullptr, {}, 0);
}

ParsedPackage parse_package_beside(std::span<const std::uint8_t> bytes, const ParsedPackage& twin,
                                   std::span<const std::uint8_t> twinBytes) {
    return read_package(bytes, RowKeeping::CompactForCompare, &twin, twinBytes, 0);
}

ParsedPackage parse_package_with_workers(std::span<const std::uint8_t> bytes, RowKeeping keeping,
                                         const ParsedPackage* twin, std::span<const std::uint8_t> twinBytes,
                                         std::size_t workers) {
    return read_package(bytes, keeping, twin, twinBytes, std::max<std::size_t>(workers, 1));
}

ParsedPackage parse_package(std::vector<std::uint8_t> main, const std::vector<std::uint8_t>* uexp, RowKeeping keeping) {
    if (uexp) main.insert(main.end(), uexp->begin(), uexp->end());
    return parse_package(std::span<const std::uint8_t>(main), keeping);
}

std::string pick_asset_class(const std::vector<ExportEntry>& exports, const std::optional<std::string>& stem) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (stem) {
        for (const auto& e : exports) {
            if (e.objectName.size() != stem->size()) continue;
            if (std::equal(e.objectName.begin(), e.objectName.end(), stem->begin(),
                           [&](char a, char b) { return lower(a) == lower(b); }))
                return e.className;
        }
    }
    // The asset itself: a public, standalone object directly in the package, not a class default.
    for (const auto& e : exports)
        if (e.outerIndex == 0 && (e.objectFlags & object_flags_asset) == object_flags_asset &&
            (e.objectFlags & object_flag_class_default) == 0)
            return e.className;
    if (exports.empty()) return "Unknown";
    const ExportEntry* best = &exports.front();
    for (const auto& e : exports)
        if (e.serialSize >= best->serialSize) best = &e;
    return best->className;
}

std::optional<std::string> find_node_property(std::string_view label, const RowList& rows, std::string_view name) {
    const std::size_t key_size = label.size() + 1 + name.size();
    for (const auto& row : rows) {
        if (row.path.size() != key_size || !row.path.starts_with(label) || row.path[label.size()] != '/' ||
            !std::string_view(row.path).ends_with(name))
            continue;
        std::string value = trim_ascii_space(row.value);
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::optional<std::int32_t> parse_decimal_i32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2'147'483'648ll) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> find_node_int(std::string_view label, const RowList& rows, std::string_view name) {
    auto value = find_node_property(label, rows, name);
    if (!value) return std::nullopt;
    return parse_decimal_i32(*value);
}

std::int32_t find_node_row_int(const PropertyMap& properties, std::string_view prefix, std::string_view name) {
    auto found = properties.find(fmt::format("{}/{}", prefix, name));
    if (found == properties.end()) return 0;
    return parse_decimal_i32(trim_ascii_space(found->second)).value_or(0);
}

std::string strip_class_suffix(std::string_view text) {
    while (text.ends_with("_C")) text.remove_suffix(2);
    return std::string(text);
}

}  // namespace quorvane::uasset
