// Property, pin, payload and bulk-data rows between two parsed sides.
#include "uasset/differ.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "uasset/package.hpp"

namespace quorvane::uasset {
namespace {

// Compared by is_editor_internal_path with whole path segments, cut at their first "[". A
// differing row with such a segment anywhere in its path is counted as ignored instead of listed,
// unless the caller asks for editor-internal rows.
constexpr std::array<std::string_view, 12> editor_internal_names{
    "NodePosX", "NodePosY", "NodeGuid", "GraphGuid", "PersistentGuid", "VarGuid", "LastEditedDocuments",
    "ShowPinForProperties", "MaterialExpressionEditorX", "MaterialExpressionEditorY", "EditorX", "EditorY"};

std::string payload_text(std::uint64_t size) { return fmt::format("payload {} bytes", size); }

// The two sides of a changed payload. Of equal size, the texts would read alike, so each
// carries its digest as well.
std::pair<std::string, std::string> changed_payload_texts(std::uint64_t oldSize, std::uint64_t oldHash,
                                                          std::uint64_t newSize, std::uint64_t newHash) {
    // Sizes 10 and 12 read "payload 10 bytes" and "payload 12 bytes", which already shows the
    // difference, so the digests are left out.
    if (oldSize != newSize) return {payload_text(oldSize), payload_text(newSize)};
    return {fmt::format("payload {} bytes, digest {:016x}", oldSize, oldHash),
            fmt::format("payload {} bytes, digest {:016x}", newSize, newHash)};
}

// Every change row is added through here, so the counts and the list grow together. Both members
// are references into the diff being built; when diff_sides later cuts the list, the counts still
// cover all the rows.
struct RowMaker {
    std::vector<AssetChange>& rows;
    DiffStats& stats;
    void add(std::string path, ChangeKind kind, std::optional<std::string> o, std::optional<std::string> n) {
        switch (kind) {
            case ChangeKind::Added: ++stats.added; break;
            case ChangeKind::Removed: ++stats.removed; break;
            case ChangeKind::Changed: ++stats.changed; break;
            case ChangeKind::PayloadChanged: ++stats.payloadChanged; break;
        }
        rows.push_back(AssetChange{std::move(path), kind, std::move(o), std::move(n)});
    }
};

// The export label a row path begins with: the text up to its first "/".
std::string_view export_key_of(std::string_view path) { return path.substr(0, path.find('/')); }

// The rows one side compares, in path order: its relabelled property rows and, over
// them, its pin rows.
class ComparedRows {
public:
    struct Row {
        const std::string* path;
        const std::string* value;
    };

    // Merges two sorted sources into one list with each path once. A missing side leaves the list
    // empty, so property_rows reports all of the other side's rows as added or removed. Rows must
    // be dropped before the list is made, as it keeps pointers into `rows_` and `pins_`.
    ComparedRows(const ParsedPackage* side, PropertyMap properties, const Uncompared& skip) {
        if (!side) return;
        rows_ = relabelled_rows(std::move(properties));
        if (!skip.empty())
            std::erase_if(rows_, [&](PropertyMap::node_type& row) { return skip.skips_row(row.key()); });
        // Pin rows do not pass through skips_row; flatten_pins applies the parts of `skip` that
        // concern them itself.
        flatten_pins(side->nodes, pins_, &skip);
        list_.reserve(rows_.size() + pins_.size());
        auto pin = pins_.begin();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const std::string& path = rows_[i].key();
            // Relabelling can give two rows one path, and sorting puts them side by side. With
            // rows A=1, A=2, B=3, the first is passed over and the list gets A=2 and B=3.
            if (i + 1 < rows_.size() && rows_[i + 1].key() == path) continue;  // the later row stands
            for (; pin != pins_.end() && pin->first < path; ++pin) list_.push_back({&pin->first, &pin->second});
            if (pin != pins_.end() && pin->first == path) {
                // Where a property row and a pin row share a path, the pin's value is the one
                // compared and the property's is dropped.
                list_.push_back({&path, &pin->second});
                ++pin;
            } else {
                list_.push_back({&path, &rows_[i].mapped()});
            }
        }
        for (; pin != pins_.end(); ++pin) list_.push_back({&pin->first, &pin->second});
    }

    // The list points into the rows it was made of.
    ComparedRows(const ComparedRows&) = delete;
    ComparedRows& operator=(const ComparedRows&) = delete;

    const std::vector<Row>& list() const { return list_; }

private:
    std::vector<PropertyMap::node_type> rows_;
    PropertyMap pins_;
    std::vector<Row> list_;
};

// Walks both lists in step, which needs each sorted by path without repeats. Old paths A, B and
// new paths B, C give A removed, B compared by value and C added; a side that has run out lets the
// other supply the rest.
void property_rows(const ComparedRows& old_rows, const ComparedRows& new_rows, bool includeEditorInternal, RowMaker& out) {
    const auto& a = old_rows.list();
    const auto& b = new_rows.list();
    std::size_t ia = 0, ib = 0;
    while (ia < a.size() || ib < b.size()) {
        const int order = ia == a.size() ? 1 : ib == b.size() ? -1 : a[ia].path->compare(*b[ib].path);
        const std::string& path = order <= 0 ? *a[ia].path : *b[ib].path;
        // Equality is tested before the editor-internal names, so an internal row that is the same
        // on both sides counts as unchanged, and only a differing one as ignored.
        if (order == 0 && *a[ia].value == *b[ib].value) {
            ++out.stats.unchanged;
        } else if (!includeEditorInternal && is_editor_internal_path(path)) {
            ++out.stats.ignored;
        } else if (order == 0) {
            auto [o, n] = changed_display_values(*a[ia].value, *b[ib].value);
            out.add(path, ChangeKind::Changed, std::move(o), std::move(n));
        } else if (order < 0) {
            out.add(path, ChangeKind::Removed, truncate_display_value(*a[ia].value), std::nullopt);
        } else {
            out.add(path, ChangeKind::Added, std::nullopt, truncate_display_value(*b[ib].value));
        }
        // An order of 0 moves both sides on; any other order moves only the side whose row was
        // just handled.
        if (order <= 0) ++ia;
        if (order >= 0) ++ib;
    }
}

// The side's records by label, in label order; of two with one label, the later one.
std::vector<std::pair<std::string_view, const ExportRecord*>> keyed_records(const ParsedPackage* side,
                                                                           std::vector<std::string>& madeLabels) {
    std::vector<std::pair<std::string_view, const ExportRecord*>> keyed;
    if (!side) return keyed;
    keyed.reserve(side->exportRecords.size());
    for (const auto& record : side->exportRecords)
        if (record.label.empty()) madeLabels.push_back(export_label(record.name, record.className));
    // All missing labels were made in the loop above, before any view of them is taken: a later
    // push_back could move the strings and leave earlier views dangling. This second pass visits
    // the records in the same order, so `made` picks the matching label. The views also need
    // `madeLabels` to outlive the returned list.
    std::size_t made = 0;
    for (const auto& record : side->exportRecords)
        keyed.emplace_back(record.label.empty() ? std::string_view(madeLabels[made++]) : std::string_view(record.label),
                           &record);
    // The sort must be stable: records with one label keep their order in the package, which is
    // what makes the last of a run the later record.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of a run of one label, the last stands.
    std::size_t kept = 0;
    // Compacts in place; `kept` never passes `i`, so no entry is overwritten before it is read.
    // Labels a, a, b keep the entries at 1 and 2.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        if (i + 1 == keyed.size() || keyed[i + 1].first != keyed[i].first) keyed[kept++] = keyed[i];
    keyed.resize(kept);
    return keyed;
}

// True for an export whose content is compared through its property rows. export_pair_rows
// compares whole payloads only when this is false on both sides.
bool property_compared(const ExportRecord& r) { return r.parsed && !r.payloadOnly; }

// At least one of `o` and `n` must be set, since the last branch reads `n` without a test. A pair
// gives at most one row: the whole payload when neither side was compared by properties and the
// digests differ, or else the native tail, when both sides have one and its size or digest
// differs.
void export_pair_rows(std::string_view key, const ExportRecord* o, const ExportRecord* n, RowMaker& out) {
    if (o && n) {
        if (!property_compared(*o) && !property_compared(*n) && o->payloadHash != n->payloadHash &&
            (o->payloadSize != 0 || n->payloadSize != 0)) {
            auto [a, b] = changed_payload_texts(o->payloadSize, o->payloadHash, n->payloadSize, n->payloadHash);
            out.add(std::string(key), ChangeKind::PayloadChanged, std::move(a), std::move(b));
        } else if (o->nativeTailSize != 0 && n->nativeTailSize != 0 &&
                   (o->nativeTailSize != n->nativeTailSize || o->nativeTailHash != n->nativeTailHash)) {
            auto [a, b] = changed_payload_texts(o->nativeTailSize, o->nativeTailHash, n->nativeTailSize, n->nativeTailHash);
            out.add(std::string(key) + "/<native data>", ChangeKind::PayloadChanged, std::move(a), std::move(b));
        }
    } else if (o) {
        // An export on one side only gets a row here just when it is payload-only and not empty;
        // the property rows of other exports are reported by property_rows.
        if (o->payloadOnly && o->payloadSize != 0)
            out.add(std::string(key), ChangeKind::Removed, payload_text(o->payloadSize), std::nullopt);
    } else if (n->payloadOnly && n->payloadSize != 0) {
        out.add(std::string(key), ChangeKind::Added, std::nullopt, payload_text(n->payloadSize));
    }
}

// The two sides' records walked side by side in label order.
void export_rows(const ParsedPackage* oldSide, const ParsedPackage* newSide, const Uncompared& skip, RowMaker& out) {
    // These hold the labels made for records without one. The keys in `a` and `b` may be views
    // into them, so they are declared first and live as long as the lists.
    std::vector<std::string> made_a, made_b;
    const auto a = keyed_records(oldSide, made_a), b = keyed_records(newSide, made_b);
    std::size_t ia = 0, ib = 0;
    while (ia < a.size() || ib < b.size()) {
        const int order = ia == a.size() ? 1 : ib == b.size() ? -1 : a[ia].first.compare(b[ib].first);
        const std::string_view key = order <= 0 ? a[ia].first : b[ib].first;
        const ExportRecord* o = order <= 0 ? a[ia].second : nullptr;
        const ExportRecord* n = order >= 0 ? b[ib].second : nullptr;
        // Both positions move on before the skip test below, because its `continue` would
        // otherwise meet the same key again without end.
        if (order <= 0) ++ia;
        if (order >= 0) ++ib;
        if (skip.exports.count(key) || skip.pinObjects.count(key)) continue;
        export_pair_rows(key, o, n, out);
    }
}

void bulk_rows(const ParsedPackage* oldSide, const ParsedPackage* newSide, RowMaker& out) {
    // Pairs the sides' companions by extension, in extension order. Each entry has at least one
    // pointer set, which the last branch below relies on, and a later companion with the same
    // extension on one side replaces the earlier.
    std::map<std::string, std::pair<const AssetCompanion*, const AssetCompanion*>> keys;
    if (oldSide)
        for (const auto& c : oldSide->companions) keys[c.extension].first = &c;
    if (newSide)
        for (const auto& c : newSide->companions) keys[c.extension].second = &c;
    for (auto& [ext, pair] : keys) {
        auto [o, n] = pair;
        std::string path = fmt::format("BulkData(.{})", ext);
        if (o && n) {
            if (o->length != n->length || o->hash != n->hash) {
                auto [a, b] = changed_payload_texts(o->length, o->hash, n->length, n->hash);
                out.add(path, ChangeKind::PayloadChanged, std::move(a), std::move(b));
            }
        } else if (o) {
            out.add(path, ChangeKind::Removed, payload_text(o->length), std::nullopt);
        } else {
            out.add(path, ChangeKind::Added, std::nullopt, payload_text(n->length));
        }
    }
}

// The record's export path, as its change rows name it: the label without the class.
std::string record_path(const ExportRecord& r) {
    const std::string& label = r.label;
    // The size test keeps the subtraction below from wrapping round, and an empty label falls back
    // to the plain name. For the label "Foo(Bar)" with class "Bar", 8 - 3 - 2 leaves the first 3
    // characters, "Foo".
    if (label.size() < r.className.size() + 2 || !label.ends_with(")")) return r.name;
    return label.substr(0, label.size() - r.className.size() - 2);
}

// Exports whose data could not be read at all come first: they are what the view must not
// pass off as a clean diff.
void collect_notes(const ParsedPackage* side, const char* name, std::vector<std::string>& notes, bool& full) {
    if (!side) return;
    auto add = [&](const ExportRecord& r, std::string_view note) {
        if (full) return;
        // Tested before adding, so exactly max_export_notes notes bring no "omitted" line; the
        // next one brings it and sets `full`. The list and the flag are shared by both sides, so
        // the old side, collected first, may use up the room and the line appears only once.
        if (notes.size() == max_export_notes) {
            notes.push_back("... (more unparsed exports omitted)");
            full = true;
            return;
        }
        notes.push_back(fmt::format("{}: {} ({}): {}", name, record_path(r), r.className, note));
    };
    for (const auto& r : side->exportRecords)
        if (r.notRead) add(r, r.dataMissing ? export_data_missing_note : std::string_view(r.note));
    // Exports not read at all already had their note in the first pass, so they are left out here,
    // as are payload-only exports and those with an empty payload.
    for (const auto& r : side->exportRecords)
        if (!r.parsed && !r.payloadOnly && !r.notRead && r.payloadSize != 0) add(r, r.note);
}

// A side saved by an engine newer than the reader knows is read as the newest known layout.
struct NewerVersion {
    std::int32_t version = 0, newestKnown = 0;
};

std::optional<NewerVersion> newer_version(const ParsedPackage* side) {
    if (!side) return std::nullopt;
    // The UE5 version is tested first, so a side newer than the reader in both numbers is reported
    // by its UE5 one, and a side gives at most one note.
    if (side->fileVersionUe5 > newest_known_ue5_file_version)
        return NewerVersion{side->fileVersionUe5, newest_known_ue5_file_version};
    if (side->fileVersionUe4 > newest_known_ue4_file_version)
        return NewerVersion{side->fileVersionUe4, newest_known_ue4_file_version};
    return std::nullopt;
}

std::optional<std::string> newer_version_note(const ParsedPackage* side, const char* name) {
    const auto newer = newer_version(side);
    if (!newer) return std::nullopt;
    return fmt::format("{}: saved with file version {}, newer than the newest this reader knows ({}): values may be misread",
                       name, newer->version, newer->newestKnown);
}

// The exports a side did not read, in label order, with the sides that did not read them.
std::vector<NotReadExport> not_read_exports(const ParsedPackage* oldSide, const ParsedPackage* newSide) {
    // Keyed by label, so an export unread on both sides becomes one entry with both flags set, and
    // the map's order gives the label order of the result. Only the first max_change_rows labels
    // are returned.
    std::map<std::string, NotReadExport> byLabel;
    for (const ParsedPackage* side : {oldSide, newSide}) {
        if (!side) continue;
        for (const auto& r : side->exportRecords) {
            if (!r.notRead) continue;
            const std::string key = r.label.empty() ? export_label(r.name, r.className) : r.label;
            auto& entry = byLabel[key];
            entry.path = key;
            (side == oldSide ? entry.oldSide : entry.newSide) = true;
        }
    }
    std::vector<NotReadExport> list;
    for (auto& [_, entry] : byLabel) {
        if (list.size() == max_change_rows) break;
        list.push_back(std::move(entry));
    }
    return list;
}

std::uint64_t pins_unread(const ParsedPackage* side) {
    if (!side) return 0;
    // A node that was itself not read is left out, so this counts only nodes whose pins alone are
    // missing.
    return static_cast<std::uint64_t>(std::count_if(side->nodes.begin(), side->nodes.end(),
                                                    [](const GraphNode& n) { return n.pinsUnread && !n.notRead; }));
}

std::uint64_t data_missing(const ParsedPackage* side) {
    if (!side) return 0;
    return static_cast<std::uint64_t>(std::count_if(side->exportRecords.begin(), side->exportRecords.end(),
                                                    [](const ExportRecord& r) { return r.dataMissing; }));
}

std::uint64_t parsed_clean(const ParsedPackage* side) {
    if (!side) return 0;
    return static_cast<std::uint64_t>(std::count_if(side->exportRecords.begin(), side->exportRecords.end(),
                                                    [](const ExportRecord& r) { return r.parsed; }));
}

}  // namespace

// Makes text fit to stand as one label in a row path. "/", "[" and "]" divide paths, so "a/b[0]"
// becomes "a_b_0_". A label of digits only would read as an array position, so "12" becomes
// "n:12". Empty text stays empty, which element_label in the array relabelling takes as a sign to
// name the element by its position.
std::string sanitize_path_label(std::string_view text) {
    std::string label(text.substr(0, utf8_prefix_bytes(text, max_label_chars)));
    for (char& c : label)
        if (c == '/' || c == '[' || c == ']') c = '_';
    if (!label.empty() && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "n:" + label;
    return label;
}

// The first bearer of a name keeps it and later ones are numbered from 2: A, B, A gives A, B, A#2.
// The result has the same length and order as the input, so callers may match the two by position.
std::vector<std::string> disambiguate_names(const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::uint64_t> seen;
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const auto& name : names) {
        std::uint64_t k = ++seen[name];
        out.push_back(k == 1 ? name : fmt::format("{}#{}", name, k));
    }
    return out;
}

std::vector<std::string> disambiguated_pin_names(const GraphNode& node) {
    std::vector<std::string> names;
    names.reserve(node.pins.size());
    for (const auto& pin : node.pins) names.push_back(pin.name);
    return disambiguate_names(names);
}

std::string node_label(const GraphNode& node) { return export_label(node_path(node), node.className); }

// Tells whether a property row is left out of the compare. Exports not read or read as pins lose
// all their rows. Nodes in `pinListNodes` lose only their pin list: for such a node, "/Pins" and
// "/Pins[0]/Name" are skipped, while "/PinsExtra" is kept.
bool Uncompared::skips_row(std::string_view path) const {
    const std::string_view key = export_key_of(path);
    if (exports.count(key) || pinObjects.count(key)) return true;
    if (pinListNodes.empty() || !pinListNodes.count(key)) return false;
    const std::string_view rest = path.substr(key.size());
    return rest == "/Pins" || rest.starts_with("/Pins[");
}

// Collects from both sides what cannot be compared. An export unread on just one side is left out
// on both, because the other side's rows would otherwise all show as added or removed.
Uncompared uncompared_between(const ParsedPackage* oldSide, const ParsedPackage* newSide) {
    Uncompared skip;
    for (const ParsedPackage* side : {oldSide, newSide}) {
        if (!side) continue;
        for (const auto& r : side->exportRecords) {
            if (!r.notRead && !r.readAsPin) continue;
            // The label must be made the same way as in keyed_records, as export_rows looks its
            // keys up in these sets. An export with both flags set goes under `exports`.
            std::string label = r.label.empty() ? export_label(r.name, r.className) : r.label;
            (r.notRead ? skip.exports : skip.pinObjects).insert(std::move(label));
        }
        for (const auto& node : side->nodes) {
            if (node.notRead || node.pinsUnread) {
                skip.pinNodes.insert(node_label(node));
                // Links are matched by the node's name and not its label, so flatten_pins can drop
                // links that lead to this node from pins of other nodes.
                skip.linkNodes.insert(node.name);
            }
            if (node.pinsFromObjects) skip.pinListNodes.insert(node_label(node));
        }
    }
    return skip;
}

// Writes up to three rows for each pin: its type and direction, its default value and its links,
// the last two only when not empty. A row already in the map under the same path is replaced.
// Without `skip`, all nodes and links are written.
void flatten_pins(const std::vector<GraphNode>& nodes, PropertyMap& map, const Uncompared* skip) {
    for (const auto& node : nodes) {
        if (skip && !skip->pinNodes.empty() && skip->pinNodes.count(node_label(node))) continue;
        const std::vector<std::string> names = disambiguated_pin_names(node);
        for (std::size_t i = 0; i < node.pins.size(); ++i) {
            const GraphPin& pin = node.pins[i];
            // For node path "G.N", class "K" and pin "Then" this gives "G.N(K)/Pins[Then]".
            // diff_sides finds changed pins by the "/Pins[" in it, so the two must change
            // together.
            std::string path = fmt::format("{}({})/Pins[{}]", node_path(node), node.className, names[i]);
            std::string category =
                pin.subCategoryObject.empty() ? pin.category : fmt::format("{} {}", pin.category, pin.subCategoryObject);
            map.insert_or_assign(path, fmt::format("{} {}", category, pin.direction == PinDirection::Output ? "out" : "in"));
            if (!pin.defaultValue.empty()) map.insert_or_assign(path + "/DefaultValue", pin.defaultValue);
            if (!pin.linkedTo.empty()) {
                std::vector<std::string> links;
                for (const auto& link : pin.linkedTo)
                    if (!skip || !skip->linkNodes.count(link.node)) links.push_back(fmt::format("{}.{}", link.node, link.pin));
                // Sorted and without repeats, so the same links stored in another order do not
                // show as a change: B.x, A.y, B.x becomes "A.y, B.x". If every link was skipped,
                // no row is written.
                std::sort(links.begin(), links.end());
                links.erase(std::unique(links.begin(), links.end()), links.end());
                if (!links.empty()) map.insert_or_assign(path + "/LinkedTo", fmt::format("{}", fmt::join(links, ", ")));
            }
        }
    }
}

// Checks the path segment by segment, each without its index, so "N(K)/EditorX" and
// "N(K)/EditorX[2]/Value" both match, while "N(K)/MyEditorX" does not.
bool is_editor_internal_path(std::string_view path) {
    while (true) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        segment = segment.substr(0, segment.find('['));
        if (std::find(editor_internal_names.begin(), editor_internal_names.end(), segment) != editor_internal_names.end())
            return true;
        if (slash == std::string_view::npos) return false;
        path.remove_prefix(slash + 1);
    }
}

std::string truncate_display_value(std::string_view text) {
    bool cut = false;
    // The limit is in characters and the result in bytes, so the cut falls between whole UTF-8
    // characters. The ellipsis added below comes on top of the limit.
    std::size_t bytes = utf8_prefix_bytes(text, max_display_chars, &cut);
    if (!cut) return std::string(text);
    return std::string(text.substr(0, bytes)) + "\xE2\x80\xA6";
}

// Text without "(" comes back whole. The path "BulkData(.ubulk)" gives "BulkData".
std::string text_before_paren(std::string_view text) { return std::string(text.substr(0, text.find('('))); }

// Two long values that differ only near their end would look alike once cut. When the first
// difference lies too far in, both texts start shortly before it instead, behind an ellipsis.
std::pair<std::string, std::string> changed_display_values(std::string_view oldValue, std::string_view newValue) {
    constexpr std::size_t context_chars = 40;
    const auto mismatch = std::mismatch(oldValue.begin(), oldValue.end(), newValue.begin(), newValue.end());
    std::size_t first = static_cast<std::size_t>(mismatch.first - oldValue.begin());
    // Back to the start of the character the difference lies in.
    while (first > 0 && (static_cast<std::uint8_t>(oldValue[first]) & 0xC0) == 0x80) --first;
    const std::string_view same = oldValue.substr(0, first);
    std::size_t same_chars = 0;
    // Counts characters by counting the bytes that are not UTF-8 continuation bytes (those of the
    // form 10xxxxxx).
    for (char c : same) same_chars += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    if (same_chars + context_chars < max_display_chars)
        return {truncate_display_value(oldValue), truncate_display_value(newValue)};
    // With 100 equal characters the first 60 are dropped and 40 stay as context. Both values share
    // this beginning, so one byte offset fits both. The subtraction relies on max_display_chars
    // being at least 80, which keeps same_chars at 40 or more here.
    const std::size_t from = utf8_prefix_bytes(same, same_chars - context_chars);
    const std::string lead = "\xE2\x80\xA6";
    return {lead + truncate_display_value(oldValue.substr(from)), lead + truncate_display_value(newValue.substr(from))};
}

namespace {

std::uint64_t compact_row_count(const ParsedPackage* side) {
    std::uint64_t count = 0;
    if (side)
        for (const auto& rows : side->compactRows) count += rows.row_count();
    return count;
}

// The compact rows back as rows of `map`, under their export's label.
void add_compact_rows(const std::string& label, const CompactRows& rows, PropertyMap& map) {
    // The text holds path tail and value by turns, and `ends` holds where each stops. Text
    // "/Ax/Byz" with ends 2, 3, 5, 7 gives "/A" = "x" and "/B" = "yz", each path put after the
    // label. A path already in the map keeps its value.
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint32_t tail_end = rows.ends[2 * i], value_end = rows.ends[2 * i + 1];
        std::string path = label;
        path.append(rows.text, at, tail_end - at);
        map.emplace(std::move(path), rows.text.substr(tail_end, value_end - tail_end));
        at = value_end;
    }
}

// How many rows the compare finds in an export's rows: relabelling may make two paths one.
std::uint64_t compared_row_count(const std::string& label, const CompactRows& rows) {
    // Without an index in the tails or the label, relabelling changes no path and each row counts
    // once. Otherwise the rows go through the same relabelling as in ComparedRows, and a run of
    // equal paths counts once, so the total matches what a full compare would find.
    if (!rows.indexedPaths && label.find('[') == std::string::npos) return rows.size();
    PropertyMap map;
    add_compact_rows(label, rows, map);
    const auto relabelled = relabelled_rows(std::move(map));
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < relabelled.size(); ++i)
        if (i + 1 == relabelled.size() || relabelled[i + 1].key() != relabelled[i].key()) ++count;
    return count;
}

// Exports held as compact rows whose rows are the same on both sides are counted unchanged
// without a text being made of them; the others join their side's map and are compared there.
// A new side read beside the old one holds no rows of the exports it shares with it.
void settle_compact_rows(const ParsedPackage* oldSide, const ParsedPackage* newSide, const Uncompared& skip,
                         PropertyMap& oldProperties, PropertyMap& newProperties, DiffStats& stats) {
    std::unordered_map<std::string_view, const CompactRows*> newByLabel;
    if (newSide)
        for (const auto& rows : newSide->compactRows) newByLabel.emplace(newSide->exports[rows.exportIndex].label, &rows);
    if (oldSide) {
        for (const auto& rows : oldSide->compactRows) {
            const std::string& label = oldSide->exports[rows.exportIndex].label;
            const auto other = newByLabel.find(label);
            // An export named in one of these sets may have rows left out, so it takes the long
            // way through ComparedRows instead of being counted whole here.
            const bool compared_whole = !skip.exports.count(label) && !skip.pinObjects.count(label) &&
                                        !skip.pinListNodes.count(label) && !skip.pinNodes.count(label);
            // `sameAsTwin` settles the matter without comparing the rows.
            const bool same = other != newByLabel.end() && (other->second->sameAsTwin || *other->second == rows);
            if (same && compared_whole) {
                stats.unchanged += compared_row_count(label, rows);
            } else {
                add_compact_rows(label, rows, oldProperties);
                // When the two are the same, the old side's rows stand in for the new side's,
                // which may hold none of its own; otherwise the export would show as removed.
                if (other != newByLabel.end()) add_compact_rows(label, same ? rows : *other->second, newProperties);
            }
            // Matched labels are taken out, so what is left after the loop is on the new side only
            // and joins its map below.
            if (other != newByLabel.end()) newByLabel.erase(other);
        }
    }
    for (const auto& [label, rows] : newByLabel) add_compact_rows(std::string(label), *rows, newProperties);
}

// `oldProperties` and `newProperties` are the sides' property maps, taken over.
AssetDiff diff_sides(const ParsedPackage* oldSide, const ParsedPackage* newSide, PropertyMap oldProperties,
                     PropertyMap newProperties, const std::optional<std::string>& fileStem, bool includeEditorInternal) {
    AssetDiff diff;
    auto& s = diff.exportsSummary;
    // Counted before settle_compact_rows moves compact rows into the maps, which would count them
    // twice, and before the maps are given away.
    s.oldPropertyCount = oldProperties.size() + compact_row_count(oldSide);
    s.newPropertyCount = newProperties.size() + compact_row_count(newSide);
    RowMaker out{diff.changes, diff.stats};
    const Uncompared skip = uncompared_between(oldSide, newSide);
    settle_compact_rows(oldSide, newSide, skip, oldProperties, newProperties, diff.stats);
    {
        // Both lists live only in this block. The change rows made from them hold their own copies
        // of the texts, so the relabelled rows can be freed before the rest is done.
        const ComparedRows a(oldSide, std::move(oldProperties), skip);
        const ComparedRows b(newSide, std::move(newProperties), skip);
        property_rows(a, b, includeEditorInternal, out);
    }
    export_rows(oldSide, newSide, skip, out);
    bulk_rows(oldSide, newSide, out);
    // Brings the property, export and bulk rows into one path order; rows with the same path stay
    // in the order they were added.
    std::stable_sort(diff.changes.begin(), diff.changes.end(),
                     [](const AssetChange& x, const AssetChange& y) { return x.path < y.path; });

    // Gathered from the full list, before it is cut below, so build_graphs also learns of changes
    // whose rows are dropped.
    std::set<std::string> changed_exports;
    ChangedPins changed_pins;
    for (const auto& row : diff.changes) {
        changed_exports.insert(text_before_paren(row.path));
        std::size_t pins = row.path.find("/Pins[");
        if (pins == std::string::npos) continue;
        std::size_t close = row.path.find(']', pins + 6);
        if (close == std::string::npos) continue;
        // The 6 is the length of "/Pins[". The path "G.N(K)/Pins[Then]/LinkedTo" adds the pair
        // "G.N" and "Then".
        changed_pins.emplace(text_before_paren(row.path), row.path.substr(pins + 6, close - pins - 6));
    }

    bool full = false;
    collect_notes(oldSide, "old", diff.unparsedNotes, full);
    collect_notes(newSide, "new", diff.unparsedNotes, full);
    std::vector<std::string> version_notes;
    for (auto [side, name] : {std::pair{oldSide, "old"}, std::pair{newSide, "new"}})
        if (auto note = newer_version_note(side, name)) version_notes.push_back(std::move(*note));
    // Put in front once the export notes are complete, so the version notes come first and take no
    // room from the export notes' limit.
    diff.unparsedNotes.insert(diff.unparsedNotes.begin(), version_notes.begin(), version_notes.end());
    // The note is written before the resize, since it gives the full number of rows.
    if (diff.changes.size() > max_change_rows) {
        diff.unparsedNotes.push_back(
            fmt::format("change list truncated to {} of {} rows", max_change_rows, diff.changes.size()));
        diff.changes.resize(max_change_rows);
    }

    build_graphs(oldSide, newSide, changed_exports, changed_pins, diff);

    diff.assetClass = "Unknown";
    // The new side decides the class; the old one is asked only when the new side is absent or
    // gives "Unknown".
    for (const ParsedPackage* side : {newSide, oldSide}) {
        if (!side) continue;
        std::string picked = pick_asset_class(side->exports, fileStem);
        if (picked != "Unknown") {
            diff.assetClass = std::move(picked);
            break;
        }
    }

    s.oldPresent = oldSide != nullptr;
    s.newPresent = newSide != nullptr;
    s.oldExportCount = oldSide ? oldSide->exports.size() : 0;
    s.newExportCount = newSide ? newSide->exports.size() : 0;
    s.oldParsedClean = parsed_clean(oldSide);
    s.newParsedClean = parsed_clean(newSide);
    s.oldDataMissing = data_missing(oldSide);
    s.newDataMissing = data_missing(newSide);
    s.oldPinsUnread = pins_unread(oldSide);
    s.newPinsUnread = pins_unread(newSide);
    if (auto newer = newer_version(oldSide)) s.oldNewerVersion = newer->version;
    if (auto newer = newer_version(newSide)) s.newNewerVersion = newer->version;
    diff.notRead = not_read_exports(oldSide, newSide);
    return diff;
}

}  // namespace

AssetDiff diff_packages(const ParsedPackage* oldSide, const ParsedPackage* newSide,
                        const std::optional<std::string>& fileStem, bool includeEditorInternal) {
    // The property maps are copied because the sides stay the caller's, while the compare takes
    // its maps apart.
    return diff_sides(oldSide, newSide, oldSide ? oldSide->properties : PropertyMap(),
                      newSide ? newSide->properties : PropertyMap(), fileStem, includeEditorInternal);
}

AssetDiff diff_packages(std::optional<ParsedPackage> oldSide, std::optional<ParsedPackage> newSide,
                        const std::optional<std::string>& fileStem, bool includeEditorInternal) {
    // Takes the maps out of sides this call owns, which saves the copy. From here on the sides'
    // own `properties` must not be relied on, so diff_sides works from its map parameters.
    PropertyMap a = oldSide ? std::move(oldSide->properties) : PropertyMap();
    PropertyMap b = newSide ? std::move(newSide->properties) : PropertyMap();
    return diff_sides(oldSide ? &*oldSide : nullptr, newSide ? &*newSide : nullptr, std::move(a), std::move(b), fileStem,
                      includeEditorInternal);
}

}  // namespace quorvane::uasset
