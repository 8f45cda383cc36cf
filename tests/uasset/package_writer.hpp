/*
 * Test code describes a package through PackageWriter, which collects names, imports, exports and
 * soft object paths, and writes export data through Payload, a byte buffer tied to one writer.
 * Writing a name into a payload registers it in the writer's name table, so payloads have to be
 * finished before build() lays that table out. The payload writers and build() both consult the
 * writer's versions to choose a layout, so the versions are settled before the first payload.
 * build() changes nothing in the writer, and the override fields let a test put false counts,
 * sizes or offsets into an otherwise consistent package.
 */
#pragma once
// Builds Unreal packages byte by byte for tests, benchmarks and fuzz seeds. Every field
// the reader must step over is filled with a non-zero pattern, so that a reader that
// loses its place reads garbage and fails instead of passing on zeros.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "uasset/format_versions.hpp"

namespace quorvane::uasset::testing {

struct Bytes {
    std::vector<std::uint8_t> data;
    // Seed for fill(), which restarts from it on each call and sets bits 0x41 in each byte, so no
    // filled byte is zero. With 0xA5 the first bytes are 0xE5, 0xF3, 0xFF, 0xCD.
    std::uint8_t pattern = 0xA5;

    std::size_t size() const { return data.size(); }
    Bytes& u8(std::uint8_t v) { data.push_back(v); return *this; }
    // Integers go out low byte first whatever the host's order: 0x1234 becomes 34 12.
    Bytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i))); return *this; }
    Bytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Bytes& u64(std::uint64_t v) { for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i))); return *this; }
    Bytes& i64(std::int64_t v) { return u64(static_cast<std::uint64_t>(v)); }
    Bytes& f32(float v) { std::uint32_t b; std::memcpy(&b, &v, 4); return u32(b); }
    Bytes& f64(double v) { std::uint64_t b; std::memcpy(&b, &v, 8); return u64(b); }
    // Skipped bytes: a pattern that no plausible field equals.
    Bytes& fill(std::size_t n) { for (std::size_t i = 0; i < n; ++i) u8(static_cast<std::uint8_t>(pattern + 13 * i) | 0x41); return *this; }
    Bytes& raw(const std::vector<std::uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); return *this; }
    Bytes& raw(const Bytes& other) { return raw(other.data); }
    // An engine string: UTF-8 with its terminator (empty text: length 0).
    Bytes& fstring(const std::string& text) {
        if (text.empty()) return i32(0);
        // The length counts the terminator, so "abc" is written as 4, the three letters and a zero
        // byte.
        i32(static_cast<std::int32_t>(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        return u8(0);
    }
    // A UTF-16 engine string from code units.
    Bytes& fstring16(const std::vector<std::uint16_t>& units) {
        // A negative length marks UTF-16 and counts code units, terminator included: two units
        // give -3, then three 16-bit values. Unlike fstring, an empty list still writes -1 and a
        // terminator.
        i32(-static_cast<std::int32_t>(units.size() + 1));
        for (auto u : units) u16(u);
        return u16(0);
    }
    // Sixteen consecutive byte values from first, wrapping past 0xFF, so a test can tell one GUID
    // from another by its first byte.
    Bytes& guid(std::uint8_t first) { for (int i = 0; i < 16; ++i) u8(static_cast<std::uint8_t>(first + i)); return *this; }
};

// A property type as a tag describes it.
struct Type {
    std::string type;
    std::string structName{};
    // Element type of an array or set, and key type of a map; value below is used for maps alone.
    // The struct names that go with them reach the output only in the complete type name layout.
    std::string inner{};
    std::string innerStruct{};
    std::string value{};
    std::string valueStruct{};
    std::string enumName{};
    // Written into the tag itself, so a BoolProperty is normally passed with empty value bytes.
    bool boolValue = false;
};

class PackageWriter;

// The bytes of one export's serial data, written against the package's name table.
class Payload : public Bytes {
public:
    // Keeps a plain pointer, so the writer must outlive the payload and stay at the same address
    // while names are being written.
    explicit Payload(PackageWriter& package) : package_(&package) {}

    Payload& name(const std::string& text, std::int32_t number = 0);
    // The primitive writers, chainable on a payload.
    Payload& u8(std::uint8_t v) { Bytes::u8(v); return *this; }
    // These hide the base versions, which return Bytes& and would end a chain before name() or
    // prop() could follow.
    Payload& u16(std::uint16_t v) { Bytes::u16(v); return *this; }
    Payload& u32(std::uint32_t v) { Bytes::u32(v); return *this; }
    Payload& i32(std::int32_t v) { Bytes::i32(v); return *this; }
    Payload& u64(std::uint64_t v) { Bytes::u64(v); return *this; }
    Payload& i64(std::int64_t v) { Bytes::i64(v); return *this; }
    Payload& f32(float v) { Bytes::f32(v); return *this; }
    Payload& f64(double v) { Bytes::f64(v); return *this; }
    Payload& fill(std::size_t n) { Bytes::fill(n); return *this; }
    Payload& fstring(const std::string& t) { Bytes::fstring(t); return *this; }
    Payload& guid(std::uint8_t first) { Bytes::guid(first); return *this; }
    // Hides both base overloads, so a byte vector has to be wrapped in a Bytes first.
    Payload& raw(const Bytes& other) { Bytes::raw(other); return *this; }
    // One tagged property: the tag in the package's layout, then the value.
    Payload& prop(const std::string& propName, const Type& type, const Bytes& value);
    // The name "None" in place of a property name ends a list of tagged properties.
    Payload& none() { name("None"); return *this; }
    // An inner struct tag of an array of structs (older layout only).
    Payload& inner_struct_tag(const std::string& structName);
    // Localised texts.
    Payload& text_base(const std::string& source);
    Payload& text_none(bool flag = false);

    PackageWriter& package() { return *package_; }

private:
    void type_name(const Type& t);
    PackageWriter* package_;
};

struct ExportSpec {
    // Object indices are signed: negative for imports, positive for exports, zero for no object.
    std::int32_t classIndex = 0;
    std::int32_t outerIndex = 0;
    std::string objectName;
    std::vector<std::uint8_t> payload;
    // Both overrides change only the export table entry. The payload is still written whole, and
    // later exports keep their true offsets.
    std::optional<std::int64_t> serialSize;    // overrides the payload's size
    std::optional<std::int64_t> serialOffset;  // overrides the computed offset
    std::uint32_t objectFlags = 0x00000008;    // transactional only: no export counts as the asset
};

// Entries pushed directly into the imports list need their names registered through name_index(),
// because build() writes index 0 for a name it cannot find.
struct ImportSpec {
    std::string classPackage = "/Script/CoreUObject";
    std::string className = "Class";
    std::int32_t outerIndex = 0;
    std::string objectName;
};

// One entry of the summary's soft object path list.
struct SoftObjectPathSpec {
    std::string packageName;
    std::string assetName;
    std::string subPath;
    bool terminated = true;  // the sub-path as an engine string, else counted UTF-8 without terminator
};

// Joining main and uexp gives the same bytes as an unsplit build.
struct BuiltPackage {
    std::vector<std::uint8_t> main;
    std::vector<std::uint8_t> uexp;  // empty unless split
};

class PackageWriter {
public:
    explicit PackageWriter(FormatVersions versions = {-7, 522, 0}) : versions(versions) {}

    // Read when a property is written, when an export is added and again in build(). Changing it
    // in between mixes two layouts in one package.
    FormatVersions versions;
    std::vector<std::string> names;
    std::vector<ImportSpec> imports;
    std::vector<ExportSpec> exports;
    std::vector<SoftObjectPathSpec> softObjectPaths;  // written only from UE5 version 1008 on
    // With a framework version above zero, at least one entry is needed here for it to be written.
    std::int32_t customVersions = 2;
    std::uint32_t exportStrideExtra = 12;  // patterned bytes after each export entry
    std::uint32_t packageFlags = 0x00040000;
    // Changes only the count in the summary; the table still holds all the names.
    std::optional<std::int32_t> nameCountOverride;
    std::optional<std::int32_t> softObjectPathCountOverride;
    // Shifts the depends offset stated in the summary, not the place where the depends data lies.
    std::int32_t dependsOffsetAdjust = 0;

    // Gives each distinct text one zero-based index. A known text returns its first index, and a
    // new one goes to the end, so indices already written into payloads stay valid.
    std::int32_t name_index(const std::string& text) {
        auto found = index_.find(text);
        if (found != index_.end()) return found->second;
        names.push_back(text);
        return index_[text] = static_cast<std::int32_t>(names.size() - 1);
    }
    // Returns the import's object index (negative).
    std::int32_t add_import(const std::string& className, const std::string& objectName) {
        // Appends without looking for an equal entry, unlike class_import(), so two equal calls
        // give two imports.
        imports.push_back(ImportSpec{"/Script/Engine", className, 0, objectName});
        name_index("/Script/Engine");
        name_index(className);
        name_index(objectName);
        // One-based and negated, which keeps zero free for no object: the first import is -1, the
        // second -2.
        return -static_cast<std::int32_t>(imports.size());
    }
    // Adds an export of a class imported by name; returns its object index (positive).
    std::int32_t add_export(const std::string& className, const std::string& objectName, const Payload& payload,
                            std::int32_t outer = 0) {
        std::int32_t cls = class_import(className);
        name_index(objectName);
        std::vector<std::uint8_t> data;
        // Stored as part of the payload, so it counts in the serial size: 10 bytes of data become
        // 11.
        if (has(versions, Feature::ExportLeadingByte)) data.push_back(0x99);  // read and ignored
        data.insert(data.end(), payload.data.begin(), payload.data.end());
        exports.push_back(ExportSpec{cls, outer, objectName, std::move(data), {}, {}});
        return static_cast<std::int32_t>(exports.size());
    }
    // Reuses an earlier import with the same object name and class "Class", whatever its package,
    // so exports of one class share one entry.
    std::int32_t class_import(const std::string& className) {
        for (std::size_t i = 0; i < imports.size(); ++i)
            if (imports[i].objectName == className && imports[i].className == "Class") return -static_cast<std::int32_t>(i + 1);
        imports.push_back(ImportSpec{"/Script/CoreUObject", "Class", 0, className});
        name_index("/Script/CoreUObject");
        name_index("Class");
        name_index(className);
        return -static_cast<std::int32_t>(imports.size());
    }
    Payload payload() { return Payload(*this); }
    // Adds an entry to the soft object path list; returns its index.
    std::int32_t add_soft_object_path(SoftObjectPathSpec path) {
        // Only these two are stored as name table indices. The sub-path is written inline as text
        // and needs no registration.
        name_index(path.packageName);
        name_index(path.assetName);
        softObjectPaths.push_back(std::move(path));
        return static_cast<std::int32_t>(softObjectPaths.size() - 1);
    }

    // Whole package in one buffer, or the header with the export data in a .uexp.
    BuiltPackage build(bool split = false) const;
    std::vector<std::uint8_t> bytes() const { return build().main; }

private:
    // Reverse lookup for names. Texts pushed straight into names are missing here, so build()
    // would write index 0 for them.
    std::map<std::string, std::int32_t> index_;
};

// Eight bytes: the table index, then the number. A text not seen before is added to the package's
// name table as a side effect.
inline Payload& Payload::name(const std::string& text, std::int32_t number) {
    i32(package_->name_index(text));
    i32(number);
    return *this;
}

// Writes the type as a tree in prefix order, each node being a name and its parameter count, 12
// bytes in all. A map from StrProperty to a Vector struct gives MapProperty 2, StrProperty 0,
// StructProperty 1, Vector 0.
inline void Payload::type_name(const Type& t) {
    auto node = [&](const std::string& n, std::int32_t params) { name(n); i32(params); };
    auto with_struct = [&](const std::string& type, const std::string& structName) {
        if (type == "StructProperty" && !structName.empty()) {
            node(type, 1);
            node(structName, 0);
        } else {
            node(type, 0);
        }
    };
    if (t.type == "StructProperty") {
        node(t.type, 1);
        node(t.structName, 0);
    } else if (t.type == "ByteProperty" || t.type == "EnumProperty") {
        // Without an enum name the type is a plain byte with no parameters; with one, the enum
        // follows as its single parameter.
        if (t.enumName.empty()) {
            node(t.type, 0);
        } else {
            node(t.type, 1);
            node(t.enumName, 0);
        }
    } else if (t.type == "ArrayProperty" || t.type == "SetProperty") {
        node(t.type, 1);
        with_struct(t.inner, t.innerStruct);
    } else if (t.type == "MapProperty") {
        node(t.type, 2);
        with_struct(t.inner, t.innerStruct);
        with_struct(t.value, t.valueStruct);
    } else {
        node(t.type, 0);
    }
}

// The value comes as a separate buffer because its size stands in the tag ahead of it. That size
// covers the value alone, not the tag.
inline Payload& Payload::prop(const std::string& propName, const Type& t, const Bytes& value) {
    const auto& v = package_->versions;
    name(propName);
    if (has(v, Feature::TagCompleteTypeName)) {
        type_name(t);
        i32(static_cast<std::int32_t>(value.size()));
        // Array index and property GUID present, so that the reader must step over both.
        std::uint8_t flags = 0x01 | 0x02 | (t.boolValue ? 0x10 : 0);
        // 0x03 for most properties, 0x13 for a true bool, which has no other place in this layout.
        u8(flags);
        i32(0x7A7A7A7A);
        fill(16);
    } else {
        name(t.type);
        i32(static_cast<std::int32_t>(value.size()));
        i32(0);  // array index
        // Type-specific fields sit between the array index and the GUID flag. A type outside these
        // branches, such as IntProperty, adds nothing.
        if (t.type == "StructProperty") {
            name(t.structName);
            if (has(v, Feature::TagStructGuid)) fill(16);
        } else if (t.type == "BoolProperty") {
            u8(t.boolValue ? 1 : 0);
        } else if (t.type == "ByteProperty" || t.type == "EnumProperty") {
            // This name is present even without an enum; leaving it out would shift all that
            // follows by eight bytes.
            name(t.enumName.empty() ? "None" : t.enumName);
        } else if (t.type == "ArrayProperty" || t.type == "SetProperty" || t.type == "MapProperty") {
            // Struct names of elements do not appear here; for an array of structs
            // inner_struct_tag() supplies them within the value.
            name(t.inner);
            if (t.type == "MapProperty") name(t.value);
        }
        // The byte 1 announces that a GUID follows.
        if (has(v, Feature::TagPropertyGuid)) {
            u8(1);
            fill(16);
        }
    }
    raw(value);
    return *this;
}

inline Payload& Payload::inner_struct_tag(const std::string& structName) {
    name("Inner");
    name("StructProperty");
    // A made-up size, so a reader that relies on it lands in the wrong place.
    i32(0x11223344);
    i32(0);
    name(structName);
    const auto& v = package_->versions;
    if (has(v, Feature::TagStructGuid)) fill(16);
    if (has(v, Feature::TagPropertyGuid)) {
        u8(1);
        fill(16);
    }
    return *this;
}

inline Payload& Payload::text_base(const std::string& source) {
    i32(0x10);  // flags
    // History type 0, the base form: namespace, key and source string follow.
    u8(0);
    fstring("NS");
    fstring("KEY0123");
    fstring(source);
    return *this;
}

inline Payload& Payload::text_none(bool flag) {
    i32(0x10);
    u8(255);
    // The caller decides whether this field exists, as it is not derived from the package's
    // versions: 5 bytes without it, 9 with it.
    if (flag) i32(0);
    return *this;
}

inline BuiltPackage PackageWriter::build(bool split) const {
    const auto& v = versions;
    // The header is laid out twice: once to learn its size, then with the offsets.
    auto header = [&](std::int32_t nameOffset, std::int32_t softOffset, std::int32_t importOffset,
                      std::int32_t exportOffset, std::int32_t dependsOffset, std::int64_t dataStart) {
        Bytes s;
        s.u32(0x9E2A83C1u);
        s.i32(v.legacy);
        s.i32(0x55AA55AA);  // LegacyUE3Version
        s.i32(v.ue4);
        if (has(v, Feature::SummaryUe5Version)) s.i32(v.ue5);
        s.i32(0x66BB66BB);  // licensee version
        if (has(v, Feature::SummarySavedHash)) {
            s.fill(20);
            s.i32(0x77CC77CC);
        }
        s.i32(customVersions);
        // The first entry is the framework custom version, which graph pins follow.
        for (std::int32_t i = 0; i < customVersions; ++i) {
            if (i == 0 && v.framework > 0) {
                s.data.insert(s.data.end(), std::begin(framework_custom_version_key), std::end(framework_custom_version_key));
                s.i32(v.framework);
            } else {
                s.fill(20);
            }
        }
        if (has(v, Feature::SummaryHeaderSizeAfterCustom)) s.i32(0x12345678);
        s.fstring("/Game/Test/Package");
        s.u32(packageFlags);
        s.i32(nameCountOverride.value_or(static_cast<std::int32_t>(names.size())));
        s.i32(nameOffset);
        if (has(v, Feature::SummarySoftObjectPaths))
            s.i32(softObjectPathCountOverride.value_or(static_cast<std::int32_t>(softObjectPaths.size()))).i32(softOffset);
        if (has(v, Feature::SummaryLocalizationId)) s.fstring("LOCALIZATION-ID");
        if (has(v, Feature::SummaryGatherableText)) s.i32(0x0D0D0D0D).i32(0x0C0C0C0C);
        s.i32(static_cast<std::int32_t>(exports.size()));
        s.i32(exportOffset);
        s.i32(static_cast<std::int32_t>(imports.size()));
        s.i32(importOffset);
        if (has(v, Feature::SummaryCellTables)) s.fill(20);
        s.i32(dependsOffset + dependsOffsetAdjust);
        s.fill(24);  // the rest of the summary, never read

        // Each table's start is noted just before it is written, and the second pass puts these
        // positions into the summary.
        std::int32_t name_offset = static_cast<std::int32_t>(s.size());
        for (const auto& n : names) {
            s.fstring(n);
            if (has(v, Feature::NameHashes)) s.fill(4);
        }
        // Lookup only, since build() is const and cannot add names. An unregistered text falls
        // back to index 0, which is "None" in a writer from make_writer().
        auto fname = [&](const std::string& text) {
            auto it = index_.find(text);
            s.i32(it == index_.end() ? 0 : it->second);
            s.i32(0);
        };
        std::int32_t soft_offset = static_cast<std::int32_t>(s.size());
        if (has(v, Feature::SummarySoftObjectPaths))
            for (const auto& path : softObjectPaths) {
                fname(path.packageName);
                fname(path.assetName);
                // "ab" is written as 3, a, b, 0 when terminated and as 2, a, b when not. An empty
                // sub-path is a bare zero length either way.
                if (path.terminated || path.subPath.empty()) {
                    s.fstring(path.subPath);
                } else {
                    s.i32(static_cast<std::int32_t>(path.subPath.size()));
                    s.data.insert(s.data.end(), path.subPath.begin(), path.subPath.end());
                }
            }
        std::int32_t import_offset = static_cast<std::int32_t>(s.size());
        for (const auto& imp : imports) {
            fname(imp.classPackage);
            fname(imp.className);
            s.i32(imp.outerIndex);
            fname(imp.objectName);
            if (has(v, Feature::ImportPackageName)) fname("None");
            if (has(v, Feature::ImportOptional)) s.i32(0);
        }
        std::int32_t export_offset = static_cast<std::int32_t>(s.size());
        std::int64_t offset = dataStart;
        for (const auto& e : exports) {
            std::size_t entry_start = s.size();
            s.i32(e.classIndex);
            s.i32(0x0B0B0B0B);  // SuperIndex
            if (has(v, Feature::ExportTemplateIndex)) s.i32(0x0A0A0A0A);
            s.i32(e.outerIndex);
            fname(e.objectName);
            s.u32(e.objectFlags);
            std::int64_t size = e.serialSize.value_or(static_cast<std::int64_t>(e.payload.size()));
            if (has(v, Feature::ExportSerial64Bit)) {
                s.i64(size);
                s.i64(e.serialOffset.value_or(offset));
            } else {
                s.i32(static_cast<std::int32_t>(size));
                s.i32(static_cast<std::int32_t>(e.serialOffset.value_or(offset)));
            }
            // Advances by the real payload size, not the override, so one false entry leaves the
            // rest correct. With data starting at 1000 and payloads of 30 and 50 bytes, the
            // offsets are 1000 and 1030.
            offset += static_cast<std::int64_t>(e.payload.size());
            s.fill(exportStrideExtra);
            (void)entry_start;
        }
        std::int32_t depends_offset = static_cast<std::int32_t>(s.size());
        s.fill(8);  // depends map and the rest of the header
        return std::tuple{s, name_offset, soft_offset, import_offset, export_offset, depends_offset};
    };
    // Offsets have a fixed width, so zeros here give a header of exactly the final size, and the
    // positions found hold for the second pass.
    auto [probe, n0, o0, i0, e0, d0] = header(0, 0, 0, 0, 0, 0);
    // Export data starts where the header ends. Split packages use the same offsets, as if the
    // .uexp followed the header directly.
    std::int64_t data_start = static_cast<std::int64_t>(probe.size());
    auto [head, n1, o1, i1, e1, d1] = header(n0, o0, i0, e0, d0, data_start);
    (void)n1; (void)o1; (void)i1; (void)e1; (void)d1;
    BuiltPackage built;
    built.main = head.data;
    Bytes data;
    // Table order with no gaps, which is what the offsets in the export table assume.
    for (const auto& e : exports) data.raw(e.payload);
    if (split) built.uexp = data.data;
    else built.main.insert(built.main.end(), data.data.begin(), data.data.end());
    return built;
}

// A PackageWriter with "None" registered first.
inline PackageWriter make_writer(FormatVersions versions = {-7, 522, 0}) {
    PackageWriter writer(versions);
    // Takes index 0, so the fallback for unregistered names in build() resolves to "None".
    writer.name_index("None");
    return writer;
}

}  // namespace quorvane::uasset::testing
