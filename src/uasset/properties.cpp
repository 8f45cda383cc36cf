// Tagged property lists (both tag layouts) and the value readers behind them.
#include "uasset/properties.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace quorvane::uasset {

// The cast lets one comparison reject both ends: -1 becomes 4294967295, which is over the million.
// Callers can loop up to the result without testing for negatives.
std::uint32_t read_count(PackageReader& reader, const char* what) {
    std::int32_t count = reader.read_i32();
    if (static_cast<std::uint32_t>(count) > 1'000'000) throw ParseError(fmt::format("implausible {} {}", what, count));
    return static_cast<std::uint32_t>(count);
}

// The count must be above the limit, as the subtraction is unsigned; the callers test this first.
// An array of 5000 with limit 4096 gives the row "[4096+]" with "<904 more elements not decoded>".
void add_tail_row(RowList& rows, const PackageContext& context, const std::string& path, std::uint64_t limit,
                  std::uint64_t count, const char* what) {
    add_row(rows, context, fmt::format("{}[{}+]", path, limit), fmt::format("<{} more {} not decoded>", count - limit, what));
}

namespace {

// Throws a plain ParseError. Raised in a nested list, it is caught by the enclosing
// read_property_value, which drops that value's rows and writes one undecoded row; raised at the
// top level, it leaves read_property_list.
void check_rows(const RowList& rows) {
    if (rows.size() > max_rows_per_export) throw ParseError("property cap exceeded");
}

// Room left in the paths of array elements for the label the differ puts in place of
// their index, so that relabelling a path seldom has to move it.
constexpr std::size_t label_room = 16;

// Joins with a slash, so "Stats" and "Health" give "Stats/Health", while a top-level name stands
// alone. The extra room is reserved only below an array element, which a bracket in the prefix
// reveals.
std::string child_path(std::string_view prefix, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    std::string path;
    const bool in_array = prefix.find('[') != std::string_view::npos;
    path.reserve(prefix.size() + 1 + name.size() + (in_array ? label_room : 0));
    path += prefix;
    path += '/';
    path += name;
    return path;
}

std::string index_path(const std::string& path, std::uint64_t index) {
    // The largest 64-bit index has 20 digits, so the conversion always fits and its error code
    // needs no test.
    char digits[20];
    const char* digits_end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string out;
    out.reserve(path.size() + static_cast<std::size_t>(digits_end - digits) + 2 + label_room);
    out.append(path).append(1, '[').append(digits, static_cast<std::size_t>(digits_end - digits)).append(1, ']');
    return out;
}

void skip_guid(PackageReader& reader) { reader.skip(16); }

// Reads the tag after the property's name, which read_property_list has already taken. The reader
// ends on the first byte of the value, and size tells how many bytes the value has; path serves
// only the error text.
PropertyTag read_legacy_tag(PackageReader& reader, const PackageContext& context, const std::string& path,
                            std::int32_t& size) {
    PropertyTag tag;
    tag.type = reader.read_fname(context.names);
    size = reader.read_i32();
    if (size < 0) throw ParseError(fmt::format("negative property size {} for {}", size, path));
    reader.read_i32();  // array index
    const std::string_view type = tag.type;  // compared by length first, as std::string against a literal is not
    if (type == "StructProperty") {
        tag.structName = reader.read_fname(context.names);
        if (context.has(Feature::TagStructGuid)) skip_guid(reader);
    } else if (type == "BoolProperty") {
        // The tag itself carries a bool's value, so decode_value takes it from there and reads
        // nothing from the value bytes.
        tag.boolValue = reader.read_u8() != 0;
    } else if (type == "ByteProperty" || type == "EnumProperty") {
        tag.enumName = reader.read_fname(context.names);
    } else if (type == "ArrayProperty" || type == "SetProperty" || type == "MapProperty") {
        tag.innerType = reader.read_fname(context.names);
        if (type == "MapProperty") tag.valueType = reader.read_fname(context.names);
    }
    // The presence byte exists only with this feature, and the GUID only when that byte is not
    // zero. The order of the two tests keeps the reader in step for both.
    if (context.has(Feature::TagPropertyGuid) && reader.read_u8() != 0) skip_guid(reader);
    return tag;
}

std::string first_parameter_name(const PropertyTypeName& type) {
    return type.parameters.empty() ? std::string() : type.parameters[0].name;
}

// Fills the same PropertyTag as read_legacy_tag, but from a nested type name, so the value readers
// need not know which layout was used. It can also name the structs inside containers, which the
// legacy tag leaves empty.
PropertyTag read_complete_tag(PackageReader& reader, const PackageContext& context, const std::string& path,
                              std::int32_t& size) {
    PropertyTypeName type = read_property_type_name(reader, context, 0);
    size = reader.read_i32();
    if (size < 0) throw ParseError(fmt::format("negative property size {} for {}", size, path));
    std::uint8_t flags = reader.read_u8();
    // The optional parts follow the flag byte in this order, so the tests must keep it. Flags 0x13
    // mean a 32-bit integer, then 16 GUID bytes, and a bool value of true.
    if (flags & 0x01) reader.read_i32();
    if (flags & 0x02) skip_guid(reader);
    if (flags & 0x04) reader.read_u8();
    PropertyTag tag;
    tag.type = type.name;
    tag.boolValue = (flags & 0x10) != 0;
    const auto& p = type.parameters;
    if (tag.type == "ByteProperty" || tag.type == "EnumProperty") {
        if (!p.empty()) tag.enumName = p[0].name;
    } else if (tag.type == "ArrayProperty" || tag.type == "SetProperty" || tag.type == "MapProperty") {
        if (!p.empty()) {
            tag.innerType = p[0].name;
            if (tag.innerType == "StructProperty") tag.innerStructName = first_parameter_name(p[0]);
        }
        if (tag.type == "MapProperty" && p.size() >= 2) {
            tag.valueType = p[1].name;
            if (tag.valueType == "StructProperty") tag.valueStructName = first_parameter_name(p[1]);
        }
    } else if (tag.type == "StructProperty") {
        if (!p.empty()) tag.structName = p[0].name;
    }
    return tag;
}

bool is_object_type(std::string_view type) {
    return type == "ObjectProperty" || type == "ClassProperty" || type == "InterfaceProperty";
}

// The element types an array reads one by one with read_untagged_scalar.
bool is_scalar_element(std::string_view type) {
    static constexpr std::array<std::string_view, 20> types{
        "IntProperty",    "StrProperty",     "BoolProperty",      "Int8Property",       "NameProperty",
        "EnumProperty",   "Int16Property",   "Int64Property",     "FloatProperty",      "ClassProperty",
        "UInt16Property", "UInt32Property",  "UInt64Property",    "DoubleProperty",     "ObjectProperty",
        "InterfaceProperty", "SoftClassProperty", "SoftObjectProperty", "AssetObjectProperty", "AssetClassProperty"};
    return std::find(types.begin(), types.end(), type) != types.end();
}

// One such tag stands before all the elements of a struct array. Only the struct's name is kept,
// replacing what the caller held; the rest is read to reach the first element.
void skip_inner_struct_tag(PackageReader& reader, const PackageContext& context, std::string& structName) {
    reader.read_fname(context.names);  // name
    reader.read_fname(context.names);  // type
    reader.read_i32();                 // size
    reader.read_i32();                 // array index
    structName = reader.read_fname(context.names);
    if (context.has(Feature::TagStructGuid)) skip_guid(reader);
    if (context.has(Feature::TagPropertyGuid) && reader.read_u8() != 0) skip_guid(reader);
}

// Writes a summary row with the full count, then one or more rows per element up to a limit.
// Elements past it are not read at all, which works because read_property_value moves to the
// value's end afterwards.
void read_array_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                      const PropertyTag& tag, std::int32_t size, RowList& rows, int depth) {
    std::uint32_t count = read_count(reader, "array count");
    add_row(rows, context, path, fmt::format("<array of {} n={}>", tag.innerType, count));
    // Stays 0 when the element type cannot be decoded, and then the summary row stands alone
    // without a tail row.
    std::uint64_t limit = 0;
    const std::string& inner = tag.innerType;
    if (is_object_type(inner)) {
        limit = 4096;
        for (std::uint32_t i = 0; i < std::min<std::uint64_t>(count, limit); ++i)
            add_object_row(rows, context, index_path(path, i), reader.read_i32());
    } else if (is_scalar_element(inner)) {
        limit = 4096;
        for (std::uint32_t i = 0; i < std::min<std::uint64_t>(count, limit); ++i)
            add_row(rows, context, index_path(path, i), read_untagged_scalar(reader, context, inner, ""));
    } else if (inner == "TextProperty") {
        limit = 4096;
        for (std::uint32_t i = 0; i < std::min<std::uint64_t>(count, limit); ++i)
            add_row(rows, context, index_path(path, i), read_ftext(reader, context, -1, 0));
    } else if (inner == "ByteProperty") {
        // The elements have no width of their own in the tag, so it is worked out from the size
        // less the 4-byte count. For 10 elements, size 14 means single bytes and size 84 means
        // names of 8 bytes; another size leaves only the summary row.
        std::uint64_t bytes = size < 4 ? 0 : static_cast<std::uint64_t>(size) - 4;
        bool as_bytes = bytes == count, as_names = bytes == 8ull * count;
        if (as_bytes || as_names) {
            limit = 4096;
            for (std::uint32_t i = 0; i < std::min<std::uint64_t>(count, limit); ++i)
                add_row(rows, context, index_path(path, i),
                        as_bytes ? std::to_string(reader.read_u8()) : reader.read_fname(context.names));
        }
    } else if (inner == "StructProperty") {
        std::string structName = tag.innerStructName;
        // The struct's name comes from the complete type name when there is one, else from the
        // inner tag. With neither feature the elements are read as tagged property lists, which
        // need no struct name.
        const bool tagged_elements = !context.has(Feature::TagCompleteTypeName) && !context.has(Feature::ArrayInnerStructTag);
        if (!context.has(Feature::TagCompleteTypeName) && !tagged_elements) skip_inner_struct_tag(reader, context, structName);
        limit = 256;
        // Older editors name no struct for the elements, so no layout gives an element a row of
        // its own: the element is its fields' rows, whichever layout saved it.
        for (std::uint32_t i = 0; i < std::min<std::uint64_t>(count, limit); ++i) {
            // Each nesting step adds one to the depth, so the limit in read_property_list also
            // holds for structs inside arrays.
            if (tagged_elements) read_property_list(reader, context, index_path(path, i), rows, depth + 1);
            else read_struct_value(reader, context, index_path(path, i), structName, -1, rows, depth + 1, false);
        }
    }
    if (limit > 0 && count > limit) add_tail_row(rows, context, path, limit, count, "elements");
}

// The value opens with a list of removed elements, then the present ones. Removed elements get no
// rows but must be decoded to find where the second count starts, so a type that
// read_untagged_scalar refuses makes the whole set undecoded.
void read_set_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                    const PropertyTag& tag, RowList& rows, int depth) {
    std::uint32_t removed = read_count(reader, "set remove-count");
    for (std::uint32_t i = 0; i < removed; ++i) read_untagged_scalar(reader, context, tag.innerType, tag.innerStructName);
    std::uint32_t count = read_count(reader, "set count");
    add_row(rows, context, path, fmt::format("<set of {} n={}>", tag.innerType, count));
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 256); ++i) {
        read_untagged_value(reader, context, index_path(path, i), tag.innerType, tag.innerStructName, rows, depth + 1);
    }
    if (count > 256) add_tail_row(rows, context, path, 256, count, "elements");
}

// Uses each key as the index in its value's path: key Red in map Scores gives "Scores[Red]". Keys
// must therefore be of a type that read_untagged_scalar can turn into one text; others make the
// whole map undecoded.
void read_map_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                    const PropertyTag& tag, RowList& rows, int depth) {
    std::uint32_t removed = read_count(reader, "map remove-count");
    for (std::uint32_t i = 0; i < removed; ++i) read_untagged_scalar(reader, context, tag.innerType, tag.innerStructName);
    std::uint32_t count = read_count(reader, "map count");
    add_row(rows, context, path, fmt::format("<map {} -> {} n={}>", tag.innerType, tag.valueType, count));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries 0 to 255 are decoded before this is reached, so a map of exactly 256 gets no
        // tail row and one of 300 reports 44 more.
        if (i == 256) {
            add_tail_row(rows, context, path, 256, count, "entries");
            break;
        }
        // The key lies before its value and has no size, so it must be read in full first.
        std::string key = read_untagged_scalar(reader, context, tag.innerType, tag.innerStructName);
        read_untagged_value(reader, context, fmt::format("{}[{}]", path, key), tag.valueType, tag.valueStructName,
                            rows, depth + 1);
    }
}

void read_delegate_list(PackageReader& reader, const PackageContext& context, const std::string& path, RowList& rows) {
    std::uint32_t count = read_count(reader, "delegate count");
    add_row(rows, context, path, fmt::format("<delegates n={}>", count));
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 256); ++i)
        add_row(rows, context, index_path(path, i), read_delegate(reader, context));
}

// A plain number of a tagged or untagged value, or none for the other types.
bool read_number(PackageReader& reader, std::string_view type, std::string& out) {
    if (type == "IntProperty") out = std::to_string(reader.read_i32());
    else if (type == "Int8Property") out = std::to_string(static_cast<std::int8_t>(reader.read_u8()));
    else if (type == "Int16Property") out = std::to_string(static_cast<std::int16_t>(reader.read_u16()));
    else if (type == "Int64Property") out = std::to_string(reader.read_i64());
    else if (type == "UInt16Property") out = std::to_string(reader.read_u16());
    else if (type == "UInt32Property") out = std::to_string(reader.read_u32());
    else if (type == "UInt64Property") out = std::to_string(reader.read_u64());
    else if (type == "FloatProperty") out = format_float_trimmed(reader.read_f32());
    else if (type == "DoubleProperty") out = format_float_trimmed(reader.read_f64());
    else return false;
    return true;
}

// Soft references; editors before 4.18 named them asset object and asset class properties.
bool is_soft_object_type(std::string_view type) {
    return type == "SoftObjectProperty" || type == "SoftClassProperty" || type == "AssetObjectProperty" ||
           type == "AssetClassProperty";
}

// Decodes one tagged value with a reader that ends at the value's end. A value of one row
// takes `path` into that row as the last thing it does (a failure before leaves it whole).
void decode_value(PackageReader& reader, const PackageContext& context, std::string& path,
                  const PropertyTag& tag, std::int32_t size, RowList& rows, int depth) {
    const std::string_view type = tag.type;
    std::string text;
    // Nothing is left to do here: the call has already filled text, and the empty branch skips the
    // other types.
    if (read_number(reader, type, text)) {
    } else if (type == "BoolProperty") {
        text = tag.boolValue ? "true" : "false";
    } else if (type == "ByteProperty") {
        // Size 8 is a name and size 1 a number, whatever the tag says. For other sizes the enum
        // decides: a real enum name means a stored name, while an empty one or None means a
        // number.
        bool as_name = size == 8 || (size != 1 && !tag.enumName.empty() && tag.enumName != "None");
        text = as_name ? reader.read_fname(context.names) : std::to_string(reader.read_u8());
    } else if (type == "EnumProperty") {
        // A single byte cannot hold a name, so it is shown as a number.
        text = size == 1 ? std::to_string(reader.read_u8()) : reader.read_fname(context.names);
    } else if (type == "NameProperty") {
        text = reader.read_fname(context.names);
    } else if (type == "StrProperty" || type == "Utf8StrProperty" || type == "AnsiStrProperty") {
        text = quoted(reader.read_fstring());
    } else if (type == "TextProperty") {
        text = read_ftext(reader, context, size, 0);
    } else if (is_object_type(type)) {
        // The index is read before the path is moved. If the read throws, the path is still whole
        // for the undecoded row.
        const std::int32_t index = reader.read_i32();
        return add_object_row(rows, context, std::move(path), index);
    } else if (is_soft_object_type(type)) {
        text = read_soft_object_path(reader, context);
    } else if (type == "FieldPathProperty") {
        // The content is not decoded; the row shows its size, so a change of length still shows.
        text = fmt::format("<FieldPath {}B>", size);
    } else if (type == "DelegateProperty") {
        text = read_delegate(reader, context);
    } else if (type == "MulticastDelegateProperty" || type == "MulticastInlineDelegateProperty" ||
               type == "MulticastSparseDelegateProperty") {
        return read_delegate_list(reader, context, path, rows);
    } else if (type == "StructProperty") {
        return read_struct_value(reader, context, path, tag.structName, size, rows, depth);
    } else if (type == "ArrayProperty") {
        return read_array_value(reader, context, path, tag, size, rows, depth);
    } else if (type == "SetProperty") {
        return read_set_value(reader, context, path, tag, rows, depth);
    } else if (type == "MapProperty") {
        return read_map_value(reader, context, path, tag, rows, depth);
    } else {
        // Unknown types also become a row with type and size and do not fail.
        text = fmt::format("<{} {}B>", type, size);
    }
    add_row(rows, context, std::move(path), std::move(text));
}

}  // namespace

// A type name is a name, a count and that many type names, read recursively. The outermost call
// passes depth 0.
PropertyTypeName read_property_type_name(PackageReader& reader, const PackageContext& context, int depth) {
    // Limits the recursion, which the data controls, to levels 0 through 24.
    if (depth > 24) throw ParseError("FPropertyTypeName nesting too deep");
    PropertyTypeName type;
    type.name = reader.read_fname(context.names);
    std::int32_t count = reader.read_i32();
    if (count < 0 || count > 16) throw ParseError(fmt::format("implausible FPropertyTypeName inner count {}", count));
    type.parameters.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) type.parameters.push_back(read_property_type_name(reader, context, depth + 1));
    return type;
}

// Reads name, tag and value in turn until the name None, which closes the list and has no tag.
// Structs and arrays come back here through the value readers, with depth counting the levels.
void read_property_list(PackageReader& reader, const PackageContext& context, std::string_view prefix, RowList& rows,
                        int depth) {
    if (depth >= max_property_depth) throw ParseError("property nesting too deep");
    check_rows(rows);
    const bool complete = context.has(Feature::TagCompleteTypeName);
    while (true) {
        std::string name = reader.read_fname(context.names);
        if (std::string_view(name) == "None") return;
        std::string path = child_path(prefix, name);
        std::int32_t size = 0;
        PropertyTag tag = complete ? read_complete_tag(reader, context, path, size)
                                   : read_legacy_tag(reader, context, path, size);
        // The value reader leaves the position at the end given by the tag, so the next name is
        // found even if this value was not understood. The path is moved here, as its last use in
        // this turn.
        read_property_value(reader, context, std::move(path), tag, size, rows, depth);
        check_rows(rows);
    }
}

// Confines one value to the bytes its tag promised and turns a failed decode into a single row.
// The size must not be negative; both tag readers reject that before it gets here.
void read_property_value(PackageReader& reader, const PackageContext& context, std::string path,
                         const PropertyTag& tag, std::int32_t size, RowList& rows, int depth) {
    const std::uint64_t start = reader.position();
    const std::uint64_t value_size = static_cast<std::uint64_t>(size);
    // Tested before the addition, since a wrapped sum would come out small and pass the length
    // check below.
    if (start > UINT64_MAX - value_size) throw ParseError(fmt::format("value size overflow for {}", path));
    const std::uint64_t end = start + value_size;
    // Thrown outside the try block, so it does not become an undecoded row: with a wrong size
    // there is no known place for the next tag.
    if (end > reader.length()) throw ParseError(fmt::format("value overruns payload for {}", path));
    const std::size_t mark = rows.size();
    // A separate reader that ends with the value, so a bad count inside cannot run on into the
    // following properties.
    PackageReader value = reader.limited_to(end);
    try {
        decode_value(value, context, path, tag, size, rows, depth);
    } catch (const LimitExceeded&) {
        // Limits pass through unchanged; the handler below would otherwise hide them as one
        // undecoded value.
        throw;
    } catch (const ParseError&) {
        // Removes the rows written before the failure. An array that fails at its fourth element
        // loses its summary and first three rows and leaves just the undecoded one.
        rows.resize(mark);
        add_row(rows, context, std::move(path), fmt::format("<{} {}B undecoded>", tag.type, size));
    }
    // Runs after success and failure alike, and skips bytes the decoder left unread.
    reader.seek(end);
}

// Values inside containers have no tag or size, which changes some encodings: a bool is a byte
// here, a byte is always a number and an enum always a name.
std::string read_untagged_scalar(PackageReader& reader, const PackageContext& context, std::string_view type,
                                 std::string_view structName) {
    std::string text;
    if (read_number(reader, type, text)) return text;
    if (type == "BoolProperty") return reader.read_u8() != 0 ? "true" : "false";
    if (type == "ByteProperty") return std::to_string(reader.read_u8());
    if (type == "NameProperty" || type == "EnumProperty") return reader.read_fname(context.names);
    if (type == "StrProperty") return quoted(reader.read_fstring());
    if (is_object_type(type)) return format_object_ref(context, reader.read_i32());
    if (is_soft_object_type(type)) return read_soft_object_path(reader, context);
    if (type == "StructProperty" && structName == "Guid") return fmt::format("Guid({})", reader.read_guid_hex());
    // Without a size there is no way to step over an unknown value, so this must fail. The error
    // makes the enclosing tagged property undecoded.
    throw ParseError(fmt::format("{} not scalar-decodable in untagged context", type));
}

// Handles the types that read_untagged_scalar refuses or that need their own kind of row, and
// leaves the rest to it. The -1 tells the text and struct readers that no size is known.
void read_untagged_value(PackageReader& reader, const PackageContext& context, const std::string& path,
                         std::string_view type, std::string_view structName, RowList& rows, int depth) {
    if (type == "TextProperty") return add_row(rows, context, path, read_ftext(reader, context, -1, 0));
    if (type == "StructProperty") return read_struct_value(reader, context, path, structName, -1, rows, depth);
    if (is_object_type(type)) return add_object_row(rows, context, path, reader.read_i32());
    add_row(rows, context, path, read_untagged_scalar(reader, context, type, structName));
}

std::string read_delegate(PackageReader& reader, const PackageContext& context) {
    // A statement of its own, because the index is stored before the name and the order in which
    // call arguments are evaluated is not fixed. Index 0 gives a text such as "None.OnHit".
    std::string object = format_object_ref(context, reader.read_i32());
    return fmt::format("{}.{}", object, reader.read_fname(context.names));
}

// The quotes set a real object apart from the plain None that stands for index 0.
std::string format_object_ref(const PackageContext& context, std::int32_t index) {
    if (index == 0) return "None";
    return fmt::format("'{}'", object_ref_name(context, index));
}

std::string format_soft_object_path(std::string_view package, std::string_view asset, std::string_view subPath) {
    if (subPath.empty()) return fmt::format("{}.{}", package, asset);
    return fmt::format("{}.{}:{}", package, asset, subPath);
}

std::string read_soft_object_path(PackageReader& reader, const PackageContext& context) {
    // When the package has a list of paths, the value is only an index into it. Otherwise the path
    // is stored in place, in one of three layouts chosen by the features below.
    if (!context.softObjectPaths.empty()) {
        const std::int32_t index = reader.read_i32();
        // The negative test comes first, so the cast that follows keeps the value unchanged.
        if (index < 0 || static_cast<std::size_t>(index) >= context.softObjectPaths.size())
            throw ParseError(fmt::format("soft object path index {} out of range (list has {})", index,
                                         context.softObjectPaths.size()));
        return context.softObjectPaths[static_cast<std::size_t>(index)];
    }
    if (context.has(Feature::SoftObjectPathTopLevel)) {
        // Package and asset are read into variables to fix their order; the sub-path is the only
        // read left inside the call.
        std::string package = reader.read_fname(context.names);
        std::string asset = reader.read_fname(context.names);
        return format_soft_object_path(package, asset, reader.read_fstring());
    }
    if (context.has(Feature::SoftObjectPathName)) {
        std::string name = reader.read_fname(context.names);
        std::string sub = reader.read_fstring();
        // Without a sub-path no colon is added, matching format_soft_object_path.
        if (sub.empty()) return name;
        return fmt::format("{}:{}", name, sub);
    }
    // With neither feature, the whole path is one string and is returned as stored.
    return reader.read_fstring();
}

}  // namespace quorvane::uasset
