#pragma once
// The records of one parsed package: tables, export records, property rows and
// graph nodes. Built once by parse_package and only read afterwards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "uasset/format_versions.hpp"
#include "uasset/reader.hpp"

namespace quorvane::uasset {

struct ImportRecord {
    std::string className;
    std::string objectName;
};

struct ExportEntry {
    std::string className;
    std::string objectName;
    std::int64_t serialSize = 0;
    std::int64_t serialOffset = 0;
    std::int32_t classIndex = 0;
    std::int32_t outerIndex = 0;
    std::uint32_t objectFlags = 0;
    // The export's label, "{outer path}({class})": what every row path of the export begins with.
    std::string label{};
};

// How the pin list of a graph-node export was read.
enum class NodeTail : std::uint8_t { NotClean = 0, Clean = 1, NotRead = 2 };

struct ExportRecord {
    std::string name;
    std::string className;
    std::string label;  // the export's label; empty in a record built without its entry
    std::string note;
    std::uint64_t propCount = 0;
    std::uint64_t payloadSize = 0;
    std::uint64_t payloadHash = 0;  // the payload's digest, for an export not read by its properties
    std::uint64_t nativeTailSize = 0;
    std::uint64_t nativeTailHash = 0;
    bool parsed = false;
    bool payloadOnly = false;
    // The export has serial data, but it lies (in part) outside the package's bytes: a missing
    // .uexp or a truncated file.
    bool dataMissing = false;
    // The export's data was not read: it is missing, lies outside the file or has a negative
    // size. Nothing of such an export is compared with the other side.
    bool notRead = false;
    // The export is a pin that editors before 4.14 saved as an object of its own; it is compared
    // as its node's pin (by node and pin name), never by its object name, which each save renumbers.
    bool readAsPin = false;
    NodeTail nodeTail = NodeTail::NotRead;
};

// A bulk-data companion (.ubulk, .uptnl), kept only as a fingerprint.
struct AssetCompanion {
    std::string extension;
    std::uint64_t length = 0;
    std::uint64_t hash = 0;
};

// One end of a wire: the linked node's name and the linked pin (its id until the
// package's links are resolved, then its name).
struct PinRef {
    std::string node;
    std::string pin;
    auto operator<=>(const PinRef&) const = default;
};

enum class PinDirection : std::uint8_t { Input = 0, Output = 1 };
enum class PinContainer : std::uint8_t { None = 0, Array = 1, Set = 2, Map = 3 };

struct GraphPin {
    std::string pinId;
    std::string name;
    std::string displayName;
    std::string category;
    std::string subCategoryObject;
    std::string defaultValue;
    std::vector<PinRef> linkedTo;
    std::uint32_t bitField = 0;
    bool hasSubPins = false;
    bool hasParent = false;
    PinDirection direction = PinDirection::Input;
    PinContainer container = PinContainer::None;
    bool hidden = false;
    bool advanced = false;
};

struct GraphNode {
    std::string name;
    std::string className;
    std::string graph;
    std::string path;  // the export's outer path: its label without the class
    std::vector<GraphPin> pins;
    std::optional<std::string> title;
    std::optional<std::string> commentColor;
    std::optional<std::string> enabledState;
    std::optional<std::string> comment;
    std::int32_t posX = 0, posY = 0, width = 0, height = 0;
    bool pure = false;
    bool commentBubbleVisible = false;
    bool advancedPinsExpanded = false;
    bool pinsUnread = false;  // the node's pin list is in a layout that could not be read
    bool notRead = false;     // the node's export data was not read at all (see ExportRecord)
    // The node's pins were read from pin objects of their own, which its "Pins" property lists.
    bool pinsFromObjects = false;
    std::size_t exportIndex = 0;  // position of the node's export in the table
};

// The node's export path; a node built without one is named by its object name.
inline const std::string& node_path(const GraphNode& node) { return node.path.empty() ? node.name : node.path; }

using PropertyMap = std::map<std::string, std::string>;

// The rows of one export held for a compare only, in far less memory than a map: each row's
// path after the export's label and its value, in path order, no path twice.
struct CompactRows {
    std::size_t exportIndex = 0;
    std::string text;                 // each row's path tail followed by its value
    std::vector<std::uint32_t> ends;  // two per row: where its path tail ends, where its value ends
    // The export's bytes and all they are read with are those of the same export in the package
    // this one was read beside (parse_package_beside): its rows are that export's, and not held.
    bool sameAsTwin = false;
    std::size_t twinRows = 0;
    std::uint64_t textCharged = 0;  // what making the rows took of the package's text budget
    bool indexedPaths = false;      // a path tail names an element ("[")
    std::size_t size() const { return ends.size() / 2; }
    std::size_t row_count() const { return sameAsTwin ? twinRows : size(); }
    bool operator==(const CompactRows& other) const { return text == other.text && ends == other.ends; }
};

// Where parse_package keeps the rows of the exports that nothing after the walk reads.
enum class RowKeeping : std::uint8_t { Map, CompactForCompare };

struct ParsedPackage {
    std::vector<ImportRecord> imports;
    std::vector<ExportEntry> exports;
    std::vector<ExportRecord> exportRecords;
    std::vector<GraphNode> nodes;
    std::vector<AssetCompanion> companions;
    std::int32_t legacyFileVersion = 0;
    std::int32_t fileVersionUe4 = 0;
    std::int32_t fileVersionUe5 = 0;
    PropertyMap properties;
    // With RowKeeping::CompactForCompare, the rows of the exports that nothing after the walk
    // reads are kept here instead of in `properties`, in export order.
    std::vector<CompactRows> compactRows;
    // With RowKeeping::CompactForCompare, the tables the export data was read with besides the
    // imports and exports, so that a package read beside this one can tell it reads alike.
    std::vector<std::string> names;
    std::vector<std::string> softObjectPaths;
    FormatVersions versions;
    // The LinkedTo references of pins saved as objects of their own, by the pin export's position,
    // as package indices in stored order.
    std::map<std::size_t, std::vector<std::int32_t>> pinObjectLinks;
};

struct PropertyRow {
    std::string path;
    std::string value;
    // The package index an object reference row names (0 for every other row): what a reader
    // after the walk resolves the reference by, since object names are unique only in their outer.
    std::int32_t objectIndex = 0;
};
using RowList = std::vector<PropertyRow>;

// Bounds the text a crafted package can make the reader produce: names of up to a
// million bytes referenced by eight-byte indices would otherwise grow rows, paths and
// pins without limit.
class TextBudget {
public:
    explicit TextBudget(std::uint64_t bytes) : remaining_(bytes) {}
    void charge(std::uint64_t bytes) {
        if (bytes > remaining_) {
            remaining_ = 0;
            throw LimitExceeded("package text limit exceeded");
        }
        remaining_ -= bytes;
    }
    std::uint64_t remaining() const { return remaining_; }

private:
    std::uint64_t remaining_;
};

// What every reader of one package needs; read-only apart from the text budget.
struct PackageContext {
    std::vector<std::string> names;
    // The summary's soft object path list, as display texts; when it is not empty, every
    // soft object path in the export data is an index into it.
    std::vector<std::string> softObjectPaths;
    const std::vector<ImportRecord>* imports = nullptr;
    const std::vector<ExportEntry>* exports = nullptr;
    FormatVersions versions;
    TextBudget* budget = nullptr;

    bool has(Feature feature) const { return uasset::has(versions, feature); }
    void charge(std::uint64_t bytes) const {
        if (budget) budget->charge(bytes);
    }
    // An object index that is 0 or names an existing import or export.
    bool object_index_inside(std::int32_t index) const;
};

// The name of the object an index refers to, or "import#{}" / "export#{}".
std::string object_ref_name(const std::vector<ImportRecord>& imports, const std::vector<ExportEntry>& exports,
                            std::int32_t ref);
inline std::string object_ref_name(const PackageContext& context, std::int32_t ref) {
    return object_ref_name(*context.imports, *context.exports, ref);
}

// Appends a row, charging its text to the package's budget.
void add_row(RowList& rows, const PackageContext& context, std::string path, std::string value);
// Appends the row of an object reference: its display text, and the index it was read as.
void add_object_row(RowList& rows, const PackageContext& context, std::string path, std::int32_t index);

// "{}({})" of an export's object name (or outer path) and class name.
std::string export_label(std::string_view objectName, std::string_view className);

// Gives every export its label. An export inside another is named by its outer chain below
// the top-level object ("EventGraph.K2Node_Event_0"), so that same-named objects in different
// outers stay apart while a renamed asset keeps the paths of its inner objects; labels that
// would still be shared take the whole chain, and then a "#2", "#3" suffix.
void label_exports(std::vector<ExportEntry>& exports, const std::vector<ImportRecord>& imports);

}  // namespace quorvane::uasset
